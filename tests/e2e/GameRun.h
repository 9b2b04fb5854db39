#pragma once
// Runs the real game for end-to-end tests and reads what it wrote.
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // {r, g, b, a} at (x, y), top-left origin.
    std::vector<int> At(int x, int y) const;
};

bool HasDisplay();
// A fresh scratch folder for one test, of this process alone.
std::string ScratchDir(const std::string& name);
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
// The config folder every run of this process gets as its XDG_CONFIG_HOME, so that no run
// reads or writes the settings of whoever runs the tests; the game's file is SettingsFile().
std::string ConfigHome();
std::string SettingsFile();
// Empties it, for a test that starts from no settings at all.
void ResetConfig();
// A text file's lines, without their line ends.
std::vector<std::string> ReadLines(const std::string& path);
// The frame of a script's last line.
int LastInputFrame(const std::string& script);
// Runs the game with data/ as its data folder (unless args name another) and returns
// its exit status; standard error goes to *log when given. The run speaks English (LANG is
// C.UTF-8 and no other locale variable is set) unless wrapper sets them, e.g. "env LANG=ja_JP.UTF-8".
int RunGame(const std::vector<std::string>& args, std::string* log = nullptr, const std::string& wrapper = "");
// A scripted, unpaced, windowed run with seed 5 of the given frames; the state of each of
// stateFrames goes to StatePath(dir, frame). The script is written into dir; extra args follow.
int RunScript(const std::string& dir, const std::string& script, const std::vector<int>& stateFrames, int frames,
              std::string* log, const std::vector<std::string>& extra = {}, const std::string& wrapper = "");
// A state file's text without its frame number, to compare the states of two frames.
std::string WithoutFrame(const std::string& json);
// The text of "key":"..." in a flat reading of the JSON text (first match); empty when absent
// or not a string.
std::string JsonString(const std::string& json, const std::string& key);
std::string StatePath(const std::string& dir, int frame);
// A data folder under dir whose files are links to the real data/, for a test to replace a few.
std::string LinkedData(const std::string& dir);
// LinkedData whose areas hold only their houses, and area 0 the Skylid ahead of the boy: for
// runs about the boy, the rain or the stage's loading that the stage's enemies and the
// resting place's rain would disturb.
std::string QuietStageData(const std::string& dir);
// Puts a file of its own in place of a link (never writing through it into data/).
void ReplaceText(const std::string& path, const std::string& text);
bool LoadPicture(const std::string& path, Picture& picture);
// The mean of red, green and blue over the rectangle [left, right) x [top, bottom) of a picture
// file; -1 when it cannot be read.
double MeanBrightness(const std::string& path, int left, int top, int right, int bottom);
// Whether a state file's text names this event as the current one.
bool InEvent(const std::string& json, const std::string& event);
// The number after "key": in a flat reading of the JSON text (first match); NaN when absent.
double JsonNumber(const std::string& json, const std::string& key);
// An angle in degrees brought into (-180, 180], for comparing turns across the wrap.
double Degrees(double angle);
// The first leaf where two JSON texts differ, as "path: a / b" (player.position[0]: 1.5 / 1.25),
// leaving out the keys in skip; empty when they agree.
std::string FirstJsonDifference(const std::string& a, const std::string& b, const std::vector<std::string>& skip = {});
// The three numbers of "key":[x,y,z] (first match); empty when absent.
std::vector<double> JsonVector3(const std::string& json, const std::string& key);

}  // namespace e2e
