/*
 * Checks the player's settings at three levels: Settings as text, KeyBindings as a table of
 * actions and keys, and PlayerSettings as a file on disk. Text written by Settings must parse back
 * to an equal object, and lines that cannot be read are reported without losing the others. The
 * file tests run in a temporary folder and use the one shared PlayerSettings, so each loads first;
 * damage found by Load is then dealt with by SetDamagedFileAside, and TakeReport hands out the
 * message.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/KeyBindings.h"
#include "app/PlayerSettings.h"
#include "app/Settings.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the comparison with the damaged file needs. A
// file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before the next Load.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A setting left at its default would read back equal even if its line were lost, so give any new
// setting another value here.
Settings Changed() {
    Settings s;
    s.fullScreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.musicVolume = 30;
    s.effectsVolume = 0;
    s.renderScale = 0.7f;
    s.invertTurn = true;
    s.invertPitch = true;
    s.cameraRelativeSteering = true;
    s.hints = false;
    s.language = "ja";
    s.keys.Bind(PlayAction::Jump, 'K');
    s.keys.Bind(PlayAction::Swing, 'J');
    return s;
}

TEST(Settings, EverySettingIsWrittenOnceAndReadBack) {
    for (const Settings& original : {Settings(), Changed()}) {
        std::string text = original.Text();
        Settings read;
        std::vector<std::string> problems;
        read.Parse(text, problems);
        EXPECT_TRUE(problems.empty()) << text;
        EXPECT_TRUE(read == original) << text;
        // One line a key, each key once: the README lists them all.
        std::set<std::string> keys;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::string key = line.substr(0, line.find(" = "));
            EXPECT_TRUE(keys.insert(key).second) << key;
        }
        // Ten lines for the settings from fullscreen to language, and one for each action's key. A
        // new setting needs this number raised.
        EXPECT_EQ(keys.size(), 10u + KeyBindings::kActions);
    }
    std::string text = Changed().Text();
    for (const char* line :
         {"fullscreen = yes\n", "window_size = 1600x900\n", "music_volume = 30\n", "effects_volume = 0\n",
          "render_scale = 0.7\n", "camera_turn = inverted\n", "camera_pitch = inverted\n", "steering = camera\n",
          "hints = off\n", "language = ja\n", "key_jump = K\n", "key_swing = J\n", "key_walk_forward = Up\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    EXPECT_NE(Settings().Text().find("fullscreen = ask\n"), std::string::npos) << "not answered yet";
    EXPECT_NE(Settings().Text().find("window_size = fit\n"), std::string::npos);
}

// A line the game cannot read is named and keeps its default; the good lines around it count.
TEST(Settings, BadLinesAreNamedAndTheGoodOnesKept) {
    const struct {
        const char* line;
        // The line as quoted in the report, with a control character shown as a question mark. In
        // that case the literal is split after \x01, as the d of down is a hex digit and would
        // join the escape.
        const char* named;
    } cases[] = {
        {"music_volume = loud", "line 2: \"music_volume = loud\""},
        {"music_volume = 101", "line 2: \"music_volume = 101\""},
        {"effects_volume = -5", "line 2: \"effects_volume = -5\""},
        {"fullscreen = maybe", "line 2: \"fullscreen = maybe\""},
        {"window_size = 1280", "line 2: \"window_size = 1280\""},
        {"window_size = 10x10", "line 2: \"window_size = 10x10\""},
        {"render_scale = 2", "line 2: \"render_scale = 2\""},
        {"language = klingon", "line 2: \"language = klingon\""},
        {"key_jump = Return", "line 2: \"key_jump = Return\""},
        {"key_jump = Nothing", "line 2: \"key_jump = Nothing\""},
        {"hints", "line 2: \"hints\""},
        {"= on", "line 2: \"= on\""},
        {"camera_turn = upside\x01"
         "down",
         "line 2: \"camera_turn = upside?down\""},
    };
    for (const auto& c : cases) {
        Settings s;
        std::vector<std::string> problems;
        // The comment in front makes the tested line number 2, and the two good lines behind it
        // show that parsing goes on.
        s.Parse(std::string("# mine\n") + c.line + "\nhints = off\nmusic_volume = 40\n", problems);
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0], c.named);
        EXPECT_FALSE(s.hints) << "the line after it still counts";
        EXPECT_EQ(s.effectsVolume, 100);
        EXPECT_EQ(s.keys.KeyFor(PlayAction::Jump), VK_SPACE);
    }
}

TEST(Settings, KeysOfANewerGameAreKeptAsTheyWere) {
    Settings s;
    std::vector<std::string> problems;
    // Also covers a CRLF ending, spaces around the line and an = without spaces.
    s.Parse("subtitles = large\r\n  music_volume=20  \n", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.musicVolume, 20);
    // The unknown key is not reported but is written back, now ending in a plain newline.
    EXPECT_NE(s.Text().find("subtitles = large\n"), std::string::npos) << s.Text();
}

TEST(KeyBindings, AKeyTakenFromAnotherActionGivesItTheOldKey) {
    KeyBindings keys;
    EXPECT_EQ(keys.KeyFor(PlayAction::Jump), VK_SPACE);
    EXPECT_TRUE(keys.Bind(PlayAction::Jump, 'Z'));
    EXPECT_EQ(keys.KeyFor(PlayAction::Jump), 'Z');
    // Z was the swing's key, so the two swap: the jump has Z, the swing gets Space. K below
    // belongs to no action, so binding it leaves the swing where it is.
    EXPECT_EQ(keys.KeyFor(PlayAction::Swing), VK_SPACE) << "no key does two things";
    EXPECT_TRUE(keys.Bind(PlayAction::Jump, 'K'));
    EXPECT_EQ(keys.KeyFor(PlayAction::Swing), VK_SPACE);
    for (int refused : {VK_RETURN, VK_ESCAPE, VK_LBUTTON, VK_GAMEPAD_A, VK_GAMEPAD_MENU, 0x07}) {
        EXPECT_FALSE(keys.Bind(PlayAction::Jump, refused)) << refused;
    }
    EXPECT_EQ(keys.KeyFor(PlayAction::Jump), 'K');
    EXPECT_EQ(KeyDisplayName('K'), "K");
    EXPECT_EQ(KeyDisplayName(VK_SPACE), "Space");
}

// The play reads each action by its usual key: under the map, the usual key reads as the one
// bound to the action, and a key no action uses reads as itself.
TEST(KeyBindings, TheKeyMapMakesTheBoundKeyReadAsTheUsualOne) {
    KeyBindings keys;
    keys.Bind(PlayAction::Jump, 'K');
    keys.Bind(PlayAction::Swing, VK_SPACE);
    // Indexed by the usual key; the entry is the key to read in its place.
    BYTE map[256];
    keys.FillKeyMap(map);
    EXPECT_EQ(map[VK_SPACE], 'K') << "Space, the jump's key, reads K";
    EXPECT_EQ(map['Z'], VK_SPACE) << "Z, the swing's key, reads Space";
    EXPECT_EQ(map[VK_UP], VK_UP);
    EXPECT_EQ(map[VK_ESCAPE], VK_ESCAPE);
    EXPECT_EQ(map['Q'], 'Q');
}

class PlayerSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("drizzle-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The drizzleborne folder is not made here, so a first save has to create it.
        path = folder / "drizzleborne/settings.ini";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    fs::path path;
};

TEST_F(PlayerSettingsFile, NoFileGivesTheDefaultsAndWritesNothingUntilAChange) {
    PlayerSettings& player = PlayerSettings::Instance();
    player.Load(path.string());
    player.SetDamagedFileAside();
    EXPECT_TRUE(player.Current() == Settings());
    EXPECT_EQ(player.TakeReport(), "");
    std::string failure;
    EXPECT_TRUE(player.Save(failure));
    EXPECT_FALSE(fs::exists(path)) << "nothing changed, nothing written";
    player.Current().musicVolume = 50;
    EXPECT_TRUE(player.Save(failure)) << failure;
    EXPECT_NE(ReadText(path).find("music_volume = 50\n"), std::string::npos);
    player.Load(path.string());
    EXPECT_EQ(player.Current().musicVolume, 50) << "read at the next start";
}

// A damaged file gets one message, is kept aside whole, and the game goes on with what it could
// read; a second damaged file does not replace the first one kept.
TEST_F(PlayerSettingsFile, ADamagedFileIsKeptAsideAndTheGoodLinesStay) {
    PlayerSettings& player = PlayerSettings::Instance();
    fs::create_directories(path.parent_path());
    const std::string damaged = "music_volume = 20\n\x7f\x45LF\x02\x01garbage\nkey_jump = K\n";
    for (const char* kept : {"settings.ini.damaged", "settings.ini.damaged.2"}) {
        // The round before left a rewritten file with only the readable lines, so the damage is
        // put back. As settings.ini.damaged is then taken, the second copy gets the name ending in
        // .2.
        WriteText(path, damaged);
        player.Load(path.string());
        player.SetDamagedFileAside();
        std::string report = player.TakeReport();
        EXPECT_NE(report.find("The settings file " + path.string() + " is damaged (line 2: "), std::string::npos)
            << report;
        EXPECT_NE(report.find((path.parent_path() / kept).string()), std::string::npos) << report;
        EXPECT_EQ(player.TakeReport(), "") << "said once";
        EXPECT_EQ(ReadText(path.parent_path() / kept), damaged) << "the damaged file is kept as it was";
        EXPECT_EQ(player.Current().musicVolume, 20);
        EXPECT_EQ(player.Current().keys.KeyFor(PlayAction::Jump), 'K');
        std::string rewritten = ReadText(path);
        EXPECT_NE(rewritten.find("music_volume = 20\n"), std::string::npos) << rewritten;
        EXPECT_EQ(rewritten.find("garbage"), std::string::npos) << rewritten;
    }
    // A folder in the file's place cannot be read: the defaults, and no crash.
    fs::remove(path);
    // The file had to go first: create_directories fails where a plain file has the name.
    fs::create_directories(path);
    player.Load(path.string());
    player.SetDamagedFileAside();
    // Load drops what the rounds before had read: the volume of 20 and K for the jump are gone.
    EXPECT_TRUE(player.Current() == Settings());
    EXPECT_NE(player.TakeReport().find("it cannot be read"), std::string::npos);
}

}  // namespace
