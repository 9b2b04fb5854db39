#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "stage/SaveFile.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        directory = fs::temp_directory_path() / ("savefile-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        target = (directory / "area0.txt").string();
    }
    void TearDown() override { fs::remove_all(directory); }

    // Only the target and its backup may be left beside it.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path directory;
    std::string target;
};

TEST_F(SaveFileTest, ReplacesTheFileAndKeepsThePreviousVersion) {
    std::ostringstream messages;
    ASSERT_TRUE(SaveFile(target, "first\n", messages));
    EXPECT_EQ(Read(target), "first\n");
    EXPECT_EQ(Leftovers(), (std::vector<std::string>{"area0.txt"}));

    ASSERT_TRUE(SaveFile(target, "second\n", messages));
    ASSERT_TRUE(SaveFile(target, "third\n", messages));
    EXPECT_EQ(Read(target), "third\n");
    EXPECT_EQ(Read(target + ".bak"), "second\n");
    EXPECT_EQ(Leftovers(), (std::vector<std::string>{"area0.txt", "area0.txt.bak"}));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::others_read, fs::perms::others_read);
    EXPECT_EQ(messages.str(), "");
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
    std::ostringstream messages;
    ASSERT_TRUE(SaveFile(target, "the level\n", messages));

    // A file size limit makes the write fail half way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = SaveFile(target, std::string(100000, 'x'), messages);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(target), "the level\n");
    EXPECT_EQ(Leftovers(), (std::vector<std::string>{"area0.txt"}));
    EXPECT_NE(messages.str().find("Could not save " + target), std::string::npos) << messages.str();
}

TEST_F(SaveFileTest, AProgramKilledDuringTheSaveLeavesTheOldFileWhole) {
    std::ostringstream messages;
    ASSERT_TRUE(SaveFile(target, "the level\n", messages));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The limit's signal ends the child in the middle of writing, before any rename.
    auto saveUnderALimit = [&] {
        rlimit small{};
        small.rlim_cur = small.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::ostringstream ignored;
        SaveFile(target, std::string(100000, 'y'), ignored);
        std::_Exit(0);
    };
    EXPECT_EXIT(saveUnderALimit(), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(Read(target), "the level\n");
}

std::optional<std::string> ReadIfPresent(const std::string& path) {
    if (!fs::exists(path)) return std::nullopt;
    return Read(path);
}

// Runs work in a child process that stops before and after each of its system calls, and calls
// look at every stop while the child waits. Returns the number of stops, or -1 when this
// machine does not let a process trace its child.
int AtEverySystemCall(const std::function<void()>& work, const std::function<void(int)>& look) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) std::_Exit(77);
        ::raise(SIGSTOP);
        work();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) return -1;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int stops = 0;
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            look(++stops);
        } else {
            signal = WSTOPSIG(status);
        }
    }
    return stops;
}

// Whatever step the save has reached, the level file is there and whole: the old text until the
// new one is in place, never neither. A save stopped (or the machine failing) at any step leaves
// a level to load.
TEST_F(SaveFileTest, TheLevelFileIsThereAndWholeAtEveryStepOfASave) {
    const std::string oldText = "sphere,1\nchanger,1,0,0,0,0,1,0,0,0,0,1,0,10,0,40,1,1,0\n";
    const std::string newText = "sphere,2\n" + std::string(20000, 'n') + "\n";
    const struct {
        const char* name;
        std::optional<std::string> before;
        std::optional<std::string> olderBackup;
    } cases[] = {
        {"a new level", std::nullopt, std::nullopt},
        {"over a level", oldText, std::nullopt},
        {"over a level and its backup", oldText, std::string("older\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        fs::remove(target + ".bak");
        if (c.before) std::ofstream(target, std::ios::binary) << *c.before;
        if (c.olderBackup) std::ofstream(target + ".bak", std::ios::binary) << *c.olderBackup;
        bool replaced = false;
        int firstBadStop = 0;
        std::string seen;
        int stops = AtEverySystemCall(
            [&] {
                std::ostringstream ignored;
                std::_Exit(SaveFile(target, newText, ignored) ? 0 : 1);
            },
            [&](int stop) {
                std::optional<std::string> now = ReadIfPresent(target);
                bool whole = now == c.before || now == newText;
                // Once the new level is in place it stays.
                if (replaced && now != newText) whole = false;
                replaced = replaced || now == newText;
                if (!whole && firstBadStop == 0) {
                    firstBadStop = stop;
                    seen = now ? std::to_string(now->size()) + " bytes" : "no file";
                }
            });
        if (stops < 0) GTEST_SKIP() << "this machine does not let a test trace its child";
        EXPECT_GT(stops, 10);
        EXPECT_EQ(firstBadStop, 0) << "at stop " << firstBadStop << " of " << stops << " the level file was " << seen;
        EXPECT_EQ(ReadIfPresent(target), newText);
        EXPECT_EQ(ReadIfPresent(target + ".bak"), c.before ? c.before : c.olderBackup);
    }
}

TEST_F(SaveFileTest, AMissingFolderIsReportedAndNothingIsWritten) {
    std::ostringstream messages;
    std::string inMissing = (directory / "Stage" / "Area" / "area1.txt").string();
    EXPECT_FALSE(SaveFile(inMissing, "text", messages));
    EXPECT_FALSE(fs::exists(inMissing));
    EXPECT_NE(messages.str().find("Could not save " + inMissing), std::string::npos);
}

}  // namespace
