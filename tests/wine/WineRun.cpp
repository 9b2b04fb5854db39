#include "WineRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace wine {

namespace {

std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The newest release zip in dist/windows; empty when scripts/build-windows has not run.
std::string ReleaseZip() {
    fs::path newest;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(DRIZZLE_SOURCE_DIR) / "dist/windows", error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("Drizzleborne-", 0) == 0 && name.size() > 10 && name.ends_with("-win64.zip") &&
            (newest.empty() || fs::last_write_time(entry.path()) > fs::last_write_time(newest))) {
            newest = entry.path();
        }
    }
    return newest.string();
}

}  // namespace

void WineRun::SetUp() {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v wine >/dev/null") != 0) GTEST_SKIP() << "no wine (scripts/deps windows)";
    std::string zip = ReleaseZip();
    if (zip.empty()) GTEST_SKIP() << "no Windows release: run scripts/build-windows";
    root = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // One prefix for every test of this build: a new one copies some 700 MB of Wine's DLLs.
    prefix = std::string(DRIZZLE_BUILD_DIR) + "/wine-prefix";
    fs::path games = fs::path(root) / "Spiele für Jürgen";
    fs::create_directories(games);
    fs::create_directories(fs::path(root) / "elsewhere");
    ASSERT_EQ(Shell("unzip -q " + Quote(zip) + " -d " + Quote(games.string())), 0) << zip;
    std::string folder = fs::path(zip).stem().string();
    release = (games / folder).string();
    ASSERT_TRUE(fs::is_regular_file(fs::path(release) / "drizzleborne.exe")) << zip;
    // Tests that start at once make the prefix once. The lock is not handed on to the Wine
    // server that wineboot starts, which stays while any test's game runs.
    ASSERT_EQ(Shell("flock -o " + Quote(prefix + ".lock") + " " + Environment() + " wineboot -i >/dev/null 2>&1"), 0);
}

void WineRun::TearDown() {
    if (!root.empty()) Shell("chmod -R u+w " + Quote(root) + " && rm -rf " + Quote(root));
}

std::string WineRun::Environment() const {
    // USER names the prefix's user folder; the locale decides how Wine reads the command line.
    return "env WINEPREFIX=" + Quote(prefix) + " WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= USER=Jürgen LC_ALL=" +
           Quote(locale) + " ALSOFT_DRIVERS=null";
}

int WineRun::Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WineRun::GameCommand(const std::vector<std::string>& args, const std::string& program,
                                 const std::string& launcher) const {
    std::string command = "cd " + Quote(root + "/elsewhere") + " && " + launcher + Environment() + " wine " +
                          Quote(program.empty() ? release + "/drizzleborne.exe" : program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    return command + " </dev/null 2>" + Quote(root + "/stderr.txt");
}

// Windows programs end their lines with \r\n; the tests read them as Linux's.
std::string WineRun::Log() const {
    std::string log = e2e::ReadText(root + "/stderr.txt");
    std::erase(log, '\r');
    return log;
}

int WineRun::RunGame(const std::vector<std::string>& args, std::string* log, const std::string& program) {
    int status = Shell(GameCommand(args, program, ""));
    if (log != nullptr) *log = Log();
    return status;
}

int WineRun::RunGameAnsweringBox(const std::vector<std::string>& args, const std::string& caption, std::string* log,
                                 bool* answered) {
    // The box is the game's shown window of its caption's name (other tests' games may show
    // theirs). It is looked for again before every Enter: Wine may make more than one window of
    // that name, and the first found need not be the one that takes keys. Enter goes to it once
    // it has the focus, again while it stays: another test's window may take the focus first,
    // and waiting for the focus has its limit. A game still there after two minutes is stopped.
    // Wine hands keys to the foreground window of the whole prefix, which a game shown later
    // takes for good: a test that answers a box runs alone (timeouts.cmake).
    std::string answer = root + "/answered";
    std::string find = "w=$(xdotool search --all --onlyvisible --pid $game --name " + Quote("^" + caption + "$") +
                       " 2>/dev/null | head -n 1); ";
    std::string script = "(" + GameCommand(args, "", "exec ") + ") & game=$!; " +
                         "for i in $(seq 1 480); do " + find + "[ -n \"$w\" ] && break; " +
                         "kill -0 $game 2>/dev/null || break; sleep 0.25; done; " +
                         "[ -n \"$w\" ] && touch " + Quote(answer) + "; " +
                         "for i in $(seq 1 240); do kill -0 $game 2>/dev/null || break; sleep 0.5; " + find +
                         "[ -n \"$w\" ] && timeout 10 xdotool windowfocus --sync \"$w\" key Return 2>/dev/null; done; " +
                         "kill -KILL $game 2>/dev/null; wait $game";
    int status = Shell("bash -c " + Quote(script));
    if (log != nullptr) *log = Log();
    *answered = fs::exists(answer);
    return status;
}

int WineRun::RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::string command = Environment() + " wine " + Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    return Shell(command + " </dev/null >/dev/null 2>&1");
}

std::string WineRun::Windows(const std::string& path) {
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::string WineRun::OnDriveC(const std::string& windowsPath) const {
    std::string path = windowsPath.substr(windowsPath.rfind(':', 1) == 1 ? 2 : 0);
    std::replace(path.begin(), path.end(), '\\', '/');
    return prefix + "/drive_c" + path;
}

std::vector<std::string> ReadWindowsLines(const std::string& path) {
    std::vector<std::string> lines = e2e::ReadLines(path);
    for (std::string& line : lines) std::erase(line, '\r');
    return lines;
}

double MeanDifference(const std::string& a, const std::string& b) {
    e2e::Picture first, second;
    if (!e2e::LoadPicture(a, first) || !e2e::LoadPicture(b, second) || first.width != second.width ||
        first.height != second.height || first.width == 0) {
        return 255;
    }
    double sum = 0;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) sum += std::abs(first.rgba[i + c] - second.rgba[i + c]);
    }
    return sum / (3.0 * first.width * first.height);
}

}  // namespace wine
