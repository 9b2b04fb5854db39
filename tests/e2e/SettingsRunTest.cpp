#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

// The options screen's lines, top to bottom.
enum OptionLine {
    Display,
    WindowSize,
    PictureQuality,
    MusicVolume,
    EffectsVolume,
    CameraTurn,
    CameraPitch,
    Steering,
    Hints,
    Language,
    WalkForward,
    WalkBack,
    WalkLeft,
    WalkRight,
    Jump,
    Swing,
    Skylid
};

// Script lines that open the options screen from the title (its second line, below the prompt)
// in frames 10 and 12, then go down to a line, one press every other frame from frame 20; the
// next free frame is returned in *next.
std::string OpenOptionsAt(int line, int* next) {
    std::string script = "10 press Down\n12 press Return\n";
    int frame = 20;
    for (int i = 0; i < line; ++i, frame += 2) script += std::to_string(frame) + " press Down\n";
    *next = frame + 2;
    return script;
}

class SettingsRun : public e2e::RunFixture {
protected:
    std::string Settings() const { return e2e::ReadText(e2e::SettingsFile()); }
};

// A setting changed on the options screen is in the file as the screen closes, and the next
// start plays by it: the camera turns the other way for the same key.
TEST_F(SettingsRun, TheOptionsScreenWritesTheFileAndTheNextStartReadsIt) {
    int at = 0;
    std::string script = OpenOptionsAt(MusicVolume, &at);
    for (int i = 0; i < 3; ++i, at += 2) script += std::to_string(at) + " press Left\n";
    script += std::to_string(at) + " press Down\n" + std::to_string(at + 2) + " press Down\n" + std::to_string(at + 4) +
              " press Right\n" + std::to_string(at + 6) + " press Escape\n";
    int closed = at + 6;
    ASSERT_EQ(e2e::RunScript(dir, script, {closed - 1, closed + 1}, closed + 2, nullptr), 0);
    EXPECT_EQ(e2e::JsonString(State(closed - 1), "menu"), "options");
    EXPECT_EQ(e2e::JsonString(State(closed + 1), "menu"), "") << State(closed + 1);
    std::string written = Settings();
    EXPECT_NE(written.find("music_volume = 70\n"), std::string::npos) << written;
    EXPECT_NE(written.find("camera_turn = inverted\n"), std::string::npos) << written;

    // The same play twice, D held: with the file the camera turns the other way.
    const std::string play = "10 press Return\n220-250 hold D\n";
    ASSERT_EQ(e2e::RunScript(dir, play, {255}, 255, nullptr), 0);
    double inverted = e2e::Degrees(Field(255, "cameraYaw"));
    e2e::ResetConfig();
    ASSERT_EQ(e2e::RunScript(dir, play, {255}, 255, nullptr), 0);
    double usual = e2e::Degrees(Field(255, "cameraYaw"));
    EXPECT_GT(usual, 10) << "D turns the camera";
    EXPECT_NEAR(inverted, -usual, 1e-3);
}

// The mouse and a pad reach the same lines: a pad opens the screen and turns the hints off,
// a click on the steering line's value changes it.
TEST_F(SettingsRun, APadAndTheMouseWorkTheScreenToo) {
    std::string script = "1 pad plug\n10 pad press dpdown\n12 pad press a\n";  // the title's second line
    for (int i = 0; i < Hints; ++i) script += std::to_string(20 + 2 * i) + " pad press dpdown\n";
    script +=
        "40 pad press dpright\n"
        "70-80 mouse 1000 405\n"  // over the steering line's value, right of its middle
        "75 press LButton\n"
        "90 pad press b\n";
    ASSERT_EQ(e2e::RunScript(dir, script, {14, 58, 92}, 92, nullptr), 0);
    EXPECT_EQ(e2e::JsonString(State(14), "menu"), "options");
    EXPECT_EQ(e2e::JsonString(State(92), "menu"), "") << "the pad's B left the screen";
    std::string written = Settings();
    EXPECT_NE(written.find("hints = off\n"), std::string::npos) << written;
    EXPECT_NE(written.find("steering = camera\n"), std::string::npos) << written;
}

// A file the game cannot read: one message, the game starts with what it could read, and the
// damaged file stays beside the new one.
TEST_F(SettingsRun, ADamagedFileGetsOneMessageItsDefaultsAndABackup) {
    std::filesystem::create_directories(e2e::ConfigHome() + "/drizzleborne");
    const std::string damaged =
        std::string("music_volume = 30\n\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 26) + "\nkey_jump = K\n";
    e2e::WriteText(e2e::SettingsFile(), damaged);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {30}, 30, &log), 0) << log;
    EXPECT_EQ(Field(30, "scene"), 1) << "the game runs on";
    const std::string said = "[Settings] The settings file " + e2e::SettingsFile() + " is damaged (line 2: ";
    std::size_t at = log.find(said);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("[Settings]", at + 1), std::string::npos) << "one message: " << log;
    EXPECT_NE(log.find("keeps the damaged file as " + e2e::SettingsFile() + ".damaged."), std::string::npos) << log;
    EXPECT_EQ(e2e::ReadText(e2e::SettingsFile() + ".damaged"), damaged) << "kept as it was";
    std::string rewritten = Settings();
    EXPECT_NE(rewritten.find("music_volume = 30\n"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("key_jump = K\n"), std::string::npos) << rewritten;

    // The next start reads the new file without a word.
    ASSERT_EQ(e2e::RunScript(dir, "", {5}, 5, &log), 0);
    EXPECT_EQ(log.find("[Settings]"), std::string::npos) << log;
}

// Jump bound to K on the options screen (press its line, then the key): in play K jumps and
// Space does not. A script's keys go through the player's bindings only when it says so.
TEST_F(SettingsRun, JumpBoundToAnotherKeyJumpsWithIt) {
    int at = 0;
    std::string bind = OpenOptionsAt(Jump, &at);
    bind += std::to_string(at) + " press Return\n" + std::to_string(at + 4) + " press K\n" + std::to_string(at + 8) +
            " press Escape\n";
    ASSERT_EQ(e2e::RunScript(dir, bind, {}, at + 10, nullptr), 0);
    EXPECT_NE(Settings().find("key_jump = K\n"), std::string::npos) << Settings();

    const struct {
        const char* name;
        const char* script;
        bool jumps;
    } cases[] = {
        {"K, through the bindings", "use bindings\n10 press Return\n230 press K\n", true},
        {"Space, through the bindings", "use bindings\n10 press Return\n230 press Space\n", false},
        {"Space, as the game's own key", "10 press Return\n230 press Space\n", true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(e2e::RunScript(dir, c.script, {229, 236}, 236, nullptr), 0) << c.name;
        EXPECT_EQ(static_cast<int>(Field(229, "state")) & 1, 0) << c.name << ": on the ground first";
        bool airborne = (static_cast<int>(Field(236, "state")) & 1) != 0;
        EXPECT_EQ(airborne, c.jumps) << c.name << ": " << State(236);
    }
}

// The peak of a WAV file of 16-bit samples, as OpenAL's wave writer leaves it, over the
// seconds [from, to) (negative: counted from the end); -1 when it cannot be read.
double Peak(const std::string& path, double from, double to) {
    std::string bytes = e2e::ReadText(path);
    std::size_t at = 12;
    int channels = 0, rate = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16) {
            std::uint16_t c = 0, b = 0;
            std::uint32_t r = 0;
            std::memcpy(&c, bytes.data() + at + 10, 2);
            std::memcpy(&r, bytes.data() + at + 12, 4);
            std::memcpy(&b, bytes.data() + at + 22, 2);
            channels = c;
            rate = static_cast<int>(r);
            bits = b;
        }
        if (bytes.compare(at, 4, "data") == 0) {
            if (bits != 16 || channels == 0) return -1;
            std::size_t frames = std::min<std::size_t>(size, bytes.size() - at - 8) / (2 * channels);
            double seconds = static_cast<double>(frames) / rate;
            if (from < 0) from += seconds;
            if (to < 0) to += seconds;
            std::size_t first = std::min(frames, static_cast<std::size_t>(from * rate));
            std::size_t last = std::min(frames, static_cast<std::size_t>(to * rate));
            int peak = 0;
            for (std::size_t i = first * channels; i < last * channels; ++i) {
                std::int16_t sample = 0;
                std::memcpy(&sample, bytes.data() + at + 8 + 2 * i, 2);
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
            }
            return peak / 32768.0;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

// What the sound device is given, written by OpenAL's wave writer: with both volumes at 0 the
// title's music and its effects are silence itself; turned down on the options screen, the
// music falls silent as it is turned.
TEST_F(SettingsRun, VolumeZeroIsSilenceAtOnce) {
    std::string config = dir + "/alsoft.conf";
    // Whole samples, not dithered, so that silence is nothing but zeros.
    e2e::WriteText(config, "[general]\nsample-type = int16\ndither = false\n[wave]\nfile = " + dir + "/out.wav\n");
    const std::string sound = "env ALSOFT_DRIVERS=wave ALSOFT_CONF=" + config;
    auto run = [&](const std::string& script, int frames) {
        std::filesystem::remove(dir + "/out.wav");
        e2e::WriteText(dir + "/in.txt", script);
        // Paced, so that the device is played to for the run's real time.
        return e2e::RunGame(
            {"--windowed", "--seed", "5", "--script", dir + "/in.txt", "--frames", std::to_string(frames)}, nullptr,
            sound);
    };
    ASSERT_EQ(run("10 press Return\n", 150), 0);
    double loud = Peak(dir + "/out.wav", 0, 2.0);
    EXPECT_GT(loud, 0.02) << "the title's music and Enter's sound are heard";

    std::filesystem::create_directories(e2e::ConfigHome() + "/drizzleborne");
    e2e::WriteText(e2e::SettingsFile(), "music_volume = 0\neffects_volume = 0\n");
    ASSERT_EQ(run("10 press Return\n", 150), 0);
    EXPECT_EQ(Peak(dir + "/out.wav", 0, 1000), 0) << "not a sample above silence";

    // From 100 to 0 in steps of 10 while Left is held, then the effects the same way (each
    // step plays a sound at its new loudness): silence from there on.
    e2e::ResetConfig();
    int at = 0;
    std::string script = OpenOptionsAt(MusicVolume, &at);
    script += std::to_string(at) + "-" + std::to_string(at + 70) + " hold Left\n";
    script += std::to_string(at + 72) + " press Down\n";
    script += std::to_string(at + 74) + "-" + std::to_string(at + 150) + " hold Left\n";
    ASSERT_EQ(run(script, at + 300), 0);
    EXPECT_GT(Peak(dir + "/out.wav", 0, 2.0), 0.02) << "the music before";
    // The last hundred frames or more are silent, however slowly the machine ran them.
    EXPECT_EQ(Peak(dir + "/out.wav", -1.0, 1000), 0) << "silence once it is turned down";
}

}  // namespace
