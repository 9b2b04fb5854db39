#pragma once
// The player's settings for the run: read from the settings file at start, changed on the
// options screen, and written back safely (as the editor writes a stage file) when they change.
// Options on the command line change the run, never the file.
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"

class PlayerSettings {
public:
    static PlayerSettings& Instance();
    // settings.ini in the player's config folder; empty when there is no such folder.
    static std::string DefaultPath();

    // Reads the file at path (none there: the defaults); of a damaged file the good lines are
    // taken and the rest keep their defaults.
    void Load(const std::string& path);
    // When the file was damaged: moves it aside and writes the settings again; TakeReport then
    // gives the one message for the player. Only a run of the game does this, not --help.
    void SetDamagedFileAside();
    Settings& Current() { return settings; }
    const std::string& Path() const { return path; }
    // The message about a damaged file from Load, once; empty when there was none.
    std::string TakeReport() { return std::move(report); }
    // Writes the file when the settings differ from what it holds; false with the reason in
    // failure when that fails. A run without a path (a test's) writes nothing.
    bool Save(std::string& failure);

    // The language: the one given for this run, else the settings' choice, else the system's.
    void UseLanguage(const std::string& forThisRun = "");
    // The player's new choice ("auto", "en", "ja"), at once and from now on.
    void ChangeLanguage(const std::string& choice);
    // Where the language catalogues may lie, most wanted first.
    void SetCatalogueFolders(std::vector<std::string> folders) { catalogueFolders = std::move(folders); }
    // The volumes of the settings, at once.
    void ApplyVolumes();
    // How this run steers and whether it shows the hints, whatever the settings say (the command
    // line's --steering and --no-hints); unset, the settings decide.
    void PlayForThisRun(std::optional<bool> cameraRelativeSteering, std::optional<bool> hints);
    bool CameraRelativeSteering() const { return runCameraRelative.value_or(settings.cameraRelativeSteering); }
    bool Hints() const { return runHints.value_or(settings.hints); }
    // In play the player's keys and camera turn apply; out of it (menus, the editor) every key
    // is itself again.
    void EnterPlay();
    void LeavePlay();

private:
    bool Write(std::string& failure);

    std::string path;
    Settings settings;
    Settings written;
    std::string runLanguage;
    std::optional<bool> runCameraRelative;
    std::optional<bool> runHints;
    std::string report;
    std::vector<std::string> problems;
    std::vector<std::string> catalogueFolders;
};
