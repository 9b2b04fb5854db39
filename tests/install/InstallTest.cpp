/*
 * Runs the build's install step once into a scratch prefix, then judges the result from outside:
 * which files arrived, whether the icons decode, what the validators say, and how the installed
 * game behaves as a child process. Nearly every command goes through one shell helper that hands
 * back an exit status and the captured text, and the game runs through a second helper that fixes
 * its environment and working folder. The tests share that one prefix, so a test that locks or
 * moves part of it has to restore it before it ends.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ImageFile.h"

namespace fs = std::filesystem;

namespace {

const char* const kId = "net.drizzleborne.Drizzleborne";

// Makes one literal shell argument of the word. Nothing is special inside single quotes except the
// quote itself, which is written by closing, escaping and reopening: it's becomes 'it'\''s'. An
// empty word becomes '' and still counts as an argument.
std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Reads the bytes unchanged, newlines included. A file that cannot be opened gives an empty string
// rather than an error, so callers notice it through their checks on the text.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs a shell command in folder; returns its exit status, its output (both streams) in *output.
int RunShell(const std::string& command, const fs::path& folder, std::string* output) {
    fs::path log = folder / "output.txt";
    // The redirection is appended after the command, so in a pipe it covers the last program only.
    // The log path is the same for every call with this folder and is overwritten each time.
    std::string line = "cd " + Quote(folder.string()) + " && " + command + " >" + Quote(log.string()) + " 2>&1";
    int status = std::system(line.c_str());
    *output = ReadText(log);
    // A shell ended by a signal has no exit status; -1 then matches neither the 0 nor the 2 that
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One install into a scratch prefix for all the tests of this process.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("drizzle-install-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // This also creates root itself, which must exist before RunShell can enter it and write
        // its log there.
        fs::create_directories(root / "elsewhere");
        prefix = root / "prefix";
        std::string output;
        // The status is only stored here; SetUp judges it, so a failed install fails each test
        // with the install log as its message.
        installStatus = RunShell("cmake --install " + Quote(DRIZZLE_BUILD_DIR) + " --prefix " + Quote(prefix.string()),
                            root, &output);
        installLog = output;
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    // A fatal failure in SetUp makes the framework skip the test body, so no test looks at a
    // half-installed prefix.
    void SetUp() override { ASSERT_EQ(installStatus, 0) << installLog; }

    // The installed game, started from a folder that holds no data, as a menu would.
    int RunGame(const std::string& args, std::string* log, const std::string& environment = "") const {
        // The unset variables would let the machine's own settings steer the data search or the
        // language. The env tool applies assignments from left to right, so a LANG passed in
        // environment wins over the LANG=C.UTF-8 before it. Both environment and args go into the
        // line as they are, so they can hold several words, and a caller quotes the paths that
        // need it.
        return RunShell(
            "env -u DRIZZLEBORNE_DATA -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u LANGUAGE -u LC_ALL -u LC_MESSAGES "
            "LANG=C.UTF-8 HOME=" +
                Quote((root / "home").string()) + " " + environment + " " +
                Quote((prefix / "bin/drizzleborne").string()) + " " + args,
            root / "elsewhere", log);
    }

    static fs::path root;
    static fs::path prefix;
    static int installStatus;
    static std::string installLog;
};

fs::path Installed::root;
fs::path Installed::prefix;
// Stays -1 until the install has run, so SetUp cannot pass without it.
int Installed::installStatus = -1;
std::string Installed::installLog;

TEST_F(Installed, PutsTheGameItsDataMenuEntryIconsAndMetainfoUnderThePrefix) {
    for (const char* file : {"bin/drizzleborne", "share/drizzleborne/FxFiles/ModelShader.fx",
                             "share/drizzleborne/Stage/Area/area0.txt", "share/drizzleborne/Resources/Texture/CubeMap.dds"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    EXPECT_FALSE(fs::exists(prefix / "share/drizzleborne/Resources/.generated")) << "the build's stamp stays behind";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        // Fatal, because the checks below index into the pixels and a failed read may leave none.
        ASSERT_TRUE(ReadPng((prefix / "share/icons/hicolor" / name / "apps/drizzleborne.png").string(), width, height, rgba))
            << name;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        // Drawn, not blank: the centre is opaque and the corners, outside the rounded tile, clear.
        EXPECT_EQ(rgba[(static_cast<std::size_t>(size / 2) * size + size / 2) * 4 + 3], 255) << name;
        // Four bytes a pixel with alpha last, so index 3 is the top left corner. For size 16 the
        // centre above is row 8, column 8: (8 * 16 + 8) * 4 + 3 = 547.
        EXPECT_EQ(rgba[3], 0) << name;
    }
    std::string output;
    fs::path desktop = prefix / "share/applications" / (std::string(kId) + ".desktop");
    EXPECT_EQ(RunShell("desktop-file-validate " + Quote(desktop.string()), root, &output), 0) << output;
    EXPECT_EQ(output, "") << "no warnings either";
    fs::path metainfo = prefix / "share/metainfo" / (std::string(kId) + ".metainfo.xml");
    // With --no-net the validator does not try to reach the addresses in the file, so the result
    // does not depend on a connection.
    EXPECT_EQ(RunShell("appstreamcli validate --no-net " + Quote(metainfo.string()), root, &output), 0) << output;
    std::string xml = ReadText(metainfo);
    EXPECT_NE(xml.find("<control>keyboard</control>"), std::string::npos);
    EXPECT_NE(xml.find("<control>gamepad</control>"), std::string::npos);
    // A plain text search: version has to be the first attribute, written with double quotes.
    EXPECT_NE(xml.find(std::string("<release version=\"") + DRIZZLE_VERSION + "\""), std::string::npos)
        << "the build's version, as --version and the title show it";
}

TEST_F(Installed, TheManPageAndTheJapaneseMessagesComeWithTheGame) {
    fs::path page = prefix / "share/man/man6/drizzleborne.6";
    ASSERT_TRUE(fs::is_regular_file(page));
    std::string output;
    // Without both tools the rendering checks are left out, while the checks on the page's source
    // and the messages still run.
    if (std::system("command -v man >/dev/null && command -v col >/dev/null") == 0) {
        // The fixed width keeps the searched phrases from being wrapped to the terminal, and col
        // -b removes the overstrikes that would split words. The pipe needs its own 2>&1, as
        // RunShell's redirection reaches only col; the status is that of col too.
        EXPECT_EQ(RunShell("MANWIDTH=100 man -l " + Quote(page.string()) + " 2>&1 | col -b", root, &output), 0)
            << output;
        for (const char* part : {"drizzleborne - carry a piece of clear sky", "--language", "settings.ini",
                                 "gamecontrollerdb.txt", "EXIT STATUS"}) {
            EXPECT_NE(output.find(part), std::string::npos) << part << "\n" << output;
        }
        EXPECT_EQ(output.find("warning"), std::string::npos) << output;
    }
    EXPECT_NE(ReadText(page).find(DRIZZLE_VERSION), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/locale/ja/LC_MESSAGES/drizzleborne.mo"));
    // The installed game finds its catalogue: asked for data that is not there, it says so in Japanese.
    std::string log;
    // RunGame has unset LANGUAGE, LC_ALL and LC_MESSAGES, which would outrank LANG, so the value
    // given here decides the language.
    EXPECT_EQ(RunGame("--frames 5 --data /no/such/folder", &log, "LANG=ja_JP.UTF-8"), 2) << log;
    EXPECT_NE(log.find("ゲームのデータが見つかりません。探した場所："), std::string::npos) << log;
    EXPECT_EQ(RunGame("--version", &log), 0);
    // Equality rather than a search: nothing else may be printed on either stream.
    EXPECT_EQ(log, std::string("drizzleborne ") + DRIZZLE_VERSION + "\n");
}

TEST_F(Installed, StartsFromAnotherFolderOnItsInstalledData) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    std::string state = (root / "state.json").string();
    std::string log;
    // The state is asked for at frame 20, the last of the 20 that run. The shell joins 20: and the
    // quoted path into one argument.
    ASSERT_EQ(RunGame("--windowed --no-pace --frames 20 --state 20:" + Quote(state), &log), 0) << log;
    EXPECT_NE(ReadText(state).find("\"scene\":1"), std::string::npos) << ReadText(state) << log;
}

// Searching resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// The installed stage files cannot be written: the editor saves into the player's folder,
// and the game plays what was saved there.
TEST_F(Installed, TheEditorOnReadOnlyDataSavesForThePlayerAndThePlayFindsIt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    fs::path stage = prefix / "share/drizzleborne/Stage";
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const fs::path& folder : {stage / "Area", stage / "Objects"}) fs::permissions(folder, kWrite, fs::perm_options::remove);
    // Kept from before the editor runs, to show afterwards that the installed file did not change.
    std::string installed = ReadText(stage / "Objects/objects0.txt");
    fs::path user = root / "user";
    std::string environment = "XDG_DATA_HOME=" + Quote(user.string());
    // The stream is a temporary, closed at the end of the statement, so the script is complete on
    // disk before the game starts. Its last press, at 9, falls within the 12 frames of the run.
    std::ofstream(root / "edit.txt") << "5 press P\n7 press Space\n9 press M\n";
    std::ofstream(root / "play.txt") << "10 press Return\n";
    std::string log;
    EXPECT_EQ(RunGame("--editor --windowed --no-pace --frames 12 --script " + Quote((root / "edit.txt").string()), &log,
                      environment),
              0)
        << log;
    fs::path saved = user / "drizzleborne/Stage/Objects/objects0.txt";
    EXPECT_NE(log.find("drizzleborne: Saved " + saved.string() + "\n"), std::string::npos) << log;
    // One newline means one line in the saved file, which the play below must turn into one
    // object.
    EXPECT_EQ(Occurrences(ReadText(saved), "\n"), 1) << ReadText(saved);
    EXPECT_EQ(ReadText(stage / "Objects/objects0.txt"), installed);

    std::string state = (root / "played.json").string();
    EXPECT_EQ(RunGame("--windowed --no-pace --frames 198 --state 198:" + Quote(state) + " --script " +
                          Quote((root / "play.txt").string()),
                      &log, environment),
              0)
        << log;
    std::string played = ReadText(state);
    EXPECT_NE(played.find("\"scene\":2"), std::string::npos) << played;
    EXPECT_EQ(Occurrences(played, "{\"kind\":"), 1) << "the one object saved, not the installed houses: " << played;
    // TearDownTestSuite cannot delete the entries of a folder that its owner may not write to. The
    // owner's bit is enough for that, so the other two are not given back.
    for (const fs::path& folder : {stage / "Area", stage / "Objects"}) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(Installed, MissingOrBrokenDataIsNamedWithWhereItLooked) {
    fs::path broken = root / "broken";
    // Only FxFiles exists here, so the message has to list exactly the other two folders as
    // missing.
    fs::create_directories(broken / "FxFiles");
    const struct {
        std::string args;
        std::string environment;
        std::string said;
    } cases[] = {
        {"--data /no/such/folder", "", "/no/such/folder (--data): no such folder"},
        {"", "DRIZZLEBORNE_DATA=" + broken.string(), broken.string() + " (DRIZZLEBORNE_DATA): missing Resources/ Stage/\n"},
    };
    for (const auto& c : cases) {
        std::string log;
        EXPECT_EQ(RunGame("--windowed --frames 5 " + c.args, &log, c.environment), 2) << log;
        EXPECT_NE(log.find("The game's data was not found. Looked in:"), std::string::npos) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        // The word stands in the label of the default place, "(the installed data)". The scratch
        // path cannot match by accident, as it holds "drizzle-install-" and not "installed".
        EXPECT_EQ(log.find("installed"), std::string::npos) << "a folder the player named is the only one tried";
    }
    // With the installed data gone, every default place is listed.
    fs::rename(prefix / "share/drizzleborne", root / "moved");
    std::string log;
    EXPECT_EQ(RunGame("--windowed --frames 5", &log), 2) << log;
    // Moved back right after the run, since the other tests use the same prefix.
    fs::rename(root / "moved", prefix / "share/drizzleborne");
    // The game starts in root/elsewhere, which exists but holds no data, so it is reported as
    // missing its three folders, while the data folder below it does not exist at all.
    for (const std::string& text : {(prefix / "share/drizzleborne").string() + " (the installed data): no such folder",
                                    (root / "elsewhere/data").string() + " (./data): no such folder",
                                    (root / "elsewhere").string() + " (the working directory): missing FxFiles/ Resources/ Stage/"}) {
        EXPECT_NE(log.find(text), std::string::npos) << log;
    }
}

}  // namespace
