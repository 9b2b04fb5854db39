#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "GameRun.h"
#include "WineRun.h"

namespace fs = std::filesystem;

namespace {

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

using WineFiles = wine::WineRun;

// The release unpacked where it cannot be written, as under Program Files: the player's files go
// to his %APPDATA%, under a user name with an umlaut. The editor saves there and the play reads
// that file first; a damaged settings file there is set aside and written anew.
TEST_F(WineFiles, OnReadOnlyDataTheEditorSavesAndTheSettingsLiveInAppData) {
    fs::path stage = fs::path(release) / "data/Stage";
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const fs::path& folder : {stage / "Area", stage / "Objects"}) fs::permissions(folder, kWrite, fs::perm_options::remove);
    const std::string folder = "C:\\users\\Jürgen\\AppData\\Roaming\\Drizzleborne";
    const std::string saved = folder + "\\Stage\\Objects\\objects0.txt";
    const std::string settings = folder + "\\settings.ini";
    fs::remove_all(OnDriveC(folder));
    fs::create_directories(OnDriveC(folder));
    e2e::WriteText(OnDriveC(settings), "music_volume = 30\nthis line is not a setting\n");
    std::string installed = e2e::ReadText((stage / "Objects/objects0.txt").string());
    e2e::WriteText(root + "/edit.txt", "5 press P\n7 press Space\n9 press M\n");
    e2e::WriteText(root + "/play.txt", "10 press Return\n");

    std::string log;
    ASSERT_EQ(RunGame({"--editor", "--windowed", "--no-pace", "--frames", "12", "--script", Windows(root + "/edit.txt")},
                      &log),
              0)
        << log;
    EXPECT_NE(log.find("drizzleborne: Saved " + saved + "\n"), std::string::npos) << log;
    EXPECT_EQ(Lines(e2e::ReadText(OnDriveC(saved))), 1) << "the one object made after clearing the area";
    EXPECT_EQ(e2e::ReadText((stage / "Objects/objects0.txt").string()), installed);
    EXPECT_NE(log.find("The settings file " + settings + " is damaged (line 2: "), std::string::npos) << log;
    EXPECT_TRUE(fs::is_regular_file(OnDriveC(settings + ".damaged")));
    EXPECT_NE(e2e::ReadText(OnDriveC(settings)).find("music_volume = 30\n"), std::string::npos)
        << "written anew with what could be read";

    std::string state = root + "/played.json";
    ASSERT_EQ(RunGame({"--windowed", "--no-pace", "--frames", "300", "--state", "300:" + Windows(state), "--script",
                       Windows(root + "/play.txt")},
                      &log),
              0)
        << log;
    std::string played = e2e::ReadText(state);
    EXPECT_NE(played.find("\"scene\":2"), std::string::npos) << played;
    EXPECT_EQ(Occurrences(played, "{\"kind\":"), 1) << "the one object saved, not the installed houses: " << played;
    EXPECT_EQ(log.find("settings file"), std::string::npos) << "the new settings file reads without a word: " << log;
    // The saved area would stand in for the installed one in every later read-only run.
    fs::remove_all(OnDriveC(folder));
}

// No data: the game says where it looked, in a box of Windows' own when someone is there to read
// it, and stops with status 2.
TEST_F(WineFiles, MissingDataIsNamedInABoxAndTheGameStopsWithStatus2) {
    std::string log;
    EXPECT_EQ(RunGame({"--windowed", "--frames", "5", "--data", "C:\\no\\such\\folder"}, &log), 2) << log;
    EXPECT_NE(log.find("The game's data was not found. Looked in:\n  C:\\no\\such\\folder (--data): no such folder\n"),
              std::string::npos)
        << log;

    // The release without its data, started as from the Start menu: the place beside the
    // program is named, in the Windows name of its folder "Spiele für Jürgen".
    fs::rename(fs::path(release) / "data", fs::path(root) / "moved");
    bool answered = false;
    EXPECT_EQ(RunGameAnsweringBox({"--windowed"}, "Drizzleborne", &log, &answered), 2) << log;
    EXPECT_TRUE(answered) << "no box showed";
    EXPECT_NE(log.find("  " + Windows(release) + "\\data (the installed data): no such folder\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("(the working directory): missing FxFiles/ Resources/ Stage/"), std::string::npos) << log;
}

// The editor's text comes from the faces the Linux game uses (GDI finds IPA P Gothic under Wine,
// whose fonts are the host's), drawn the same to the pixel.
TEST_F(WineFiles, TheEditorsTextIsDrawnInTheFacesLinuxUses) {
    std::string linuxLog, log;
    ASSERT_EQ(e2e::RunGame({"--editor", "--windowed", "--no-pace", "--frames", "30", "--capture",
                            "30:" + root + "/linux.png"},
                           &linuxLog),
              0)
        << linuxLog;
    ASSERT_EQ(RunGame({"--editor", "--windowed", "--no-pace", "--frames", "30", "--capture",
                       "30:" + Windows(root + "/wine.png")},
                      &log),
              0)
        << log;
    EXPECT_EQ(log.find("font"), std::string::npos) << log;
    EXPECT_LT(wine::MeanDifference(root + "/wine.png", root + "/linux.png"), 0.01);
}

// The game speaks the player's language as Windows' display language names it; under Wine that
// is the locale's.
TEST_F(WineFiles, TheMessagesAreInWindowsDisplayLanguage) {
    fs::copy(release, root + "/plain", fs::copy_options::recursive);
    locale = "ja_JP.UTF-8";
    std::string log;
    EXPECT_EQ(RunGame({"--windowed", "--frames", "5", "--data", "C:\\no\\such\\folder"}, &log, root + "/plain/drizzleborne.exe"),
              2)
        << log;
    EXPECT_NE(log.find("ゲームのデータが見つかりません。探した場所：\n  C:\\no\\such\\folder（--data）：フォルダがありません\n"),
              std::string::npos)
        << log;
}

// The installer puts the game under Program Files with a Start-menu entry; the installed game
// finds its data; the uninstaller takes away all it put there.
TEST_F(WineFiles, TheInstallerPutsTheGameInPlaceAndTheUninstallerTakesItAway) {
    std::string setup = std::string(DRIZZLE_SOURCE_DIR) + "/dist/windows/" + fs::path(release).filename().string() +
                        "-setup.exe";
    ASSERT_TRUE(fs::is_regular_file(setup)) << setup;
    const std::string folder = "C:\\Program Files\\Drizzleborne";
    const std::string shortcut = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Drizzleborne.lnk";
    ASSERT_EQ(RunProgram(setup, {"/S"}), 0);
    for (const char* file : {"drizzleborne.exe", "SDL2.dll", "OpenAL32.dll", "libfreetype.dll", "libepoxy-0.dll",
                             "README.txt", "Uninstall.exe", "data\\Stage\\Area\\area0.txt", "fonts\\DejaVuSans.ttf"}) {
        EXPECT_TRUE(fs::is_regular_file(OnDriveC(folder + "\\" + file))) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(OnDriveC(shortcut)));

    std::string state = root + "/installed.json";
    std::string log;
    EXPECT_EQ(RunGame({"--windowed", "--no-pace", "--frames", "20", "--state", "20:" + Windows(state)}, &log,
                      folder + "\\drizzleborne.exe"),
              0)
        << log;
    EXPECT_NE(e2e::ReadText(state).find("\"scene\":1"), std::string::npos) << log;

    // The uninstaller goes on from a copy of itself in %TEMP%, so that it can delete itself too.
    EXPECT_EQ(RunProgram(folder + "\\Uninstall.exe", {"/S"}), 0);
    for (int waited = 0; waited < 1800 && fs::exists(OnDriveC(folder)); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(fs::exists(OnDriveC(folder))) << "everything it put there, and the folder";
    EXPECT_FALSE(fs::exists(OnDriveC(shortcut)));
}

}  // namespace
