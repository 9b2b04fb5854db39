#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"

namespace {

constexpr int kFrames = 900;
constexpr int kLook = 30;  // the player looks at the game's state this often

// Waits until the run has written the state of this frame; empty when it never does.
std::string AwaitState(const std::string& dir, int frame) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string path = e2e::StatePath(dir, frame);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = e2e::ReadText(path);
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

// An X server of the test's own: the keys must reach this game's window, not another test's
// on the shared display.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        char number[16] = {};
        FILE* in = fdopen(pipeEnds[0], "r");
        if (in != nullptr && std::fgets(number, sizeof number, in) != nullptr && number[0] >= '0' && number[0] <= '9') {
            name = ":" + std::to_string(std::atoi(number));
        }
        if (in != nullptr) std::fclose(in);
    }
    ~PrivateDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    std::string name;  // empty when no server started

private:
    pid_t pid = -1;
};

// A short play by hand, with real keys sent to the real window at the game's own pace,
// recorded with --record: played back with --script, it comes to the same state in every frame.
TEST(RecordReplay, APlayRecordedByHandReplaysWithTheSameDigests) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
    PrivateDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const std::string onDisplay = "env DISPLAY=" + display.name;
    auto keys = [&](const std::string& action) {
        std::system(("timeout 60 " + onDisplay + " xdotool " + action + " >/dev/null 2>&1").c_str());
    };
    std::string dir = e2e::ScratchDir("RecordReplay");
    std::vector<std::string> played = {"--windowed", "--seed", "9", "--frames", std::to_string(kFrames),
                                       "--record", dir + "/recorded.txt", "--digest", dir + "/played.digest"};
    for (int f = kLook; f <= kFrames; f += kLook) {
        played.push_back("--state");
        played.push_back(std::to_string(f) + ":" + e2e::StatePath(dir, f));
    }
    int status = -1;
    std::thread game([&] { status = e2e::RunGame(played, nullptr, onDisplay); });

    keys("search --sync --name Drizzleborne windowfocus");
    // Enter on the title until the play has begun, then a walk with a turn, a jump, the Skylid
    // opened, a swing.
    int frame = kLook;
    for (; frame <= kFrames / 2; frame += kLook) {
        std::string state = AwaitState(dir, frame);
        if (state.empty() || e2e::JsonNumber(state, "scene") == 2) break;
        keys("key Return");
    }
    keys("keydown Up");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    keys("keydown Left");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    keys("keyup Left");
    keys("key space");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    keys("keyup Up");
    keys("key x");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    keys("key z");
    game.join();
    ASSERT_EQ(status, 0);

    std::string recording = e2e::ReadText(dir + "/recorded.txt");
    EXPECT_NE(recording.find("hold Up"), std::string::npos) << recording;
    std::string last = e2e::ReadText(e2e::StatePath(dir, kFrames));
    ASSERT_EQ(e2e::JsonNumber(last, "scene"), 2) << "the play had begun: " << last;
    std::string start = AwaitState(dir, frame);
    EXPECT_NE(e2e::JsonVector3(start, "position"), e2e::JsonVector3(last, "position")) << "he walked";

    ASSERT_EQ(e2e::RunGame({"--headless", "--no-pace", "--seed", "9", "--script", dir + "/recorded.txt", "--frames",
                            std::to_string(kFrames), "--digest", dir + "/replayed.digest"}),
              0);
    std::vector<std::string> a = e2e::ReadLines(dir + "/played.digest");
    std::vector<std::string> b = e2e::ReadLines(dir + "/replayed.digest");
    ASSERT_EQ(a.size(), std::size_t(kFrames));
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the replay parts from the play here";
}

}  // namespace
