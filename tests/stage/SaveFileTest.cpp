#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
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

TEST_F(SaveFileTest, AMissingFolderIsReportedAndNothingIsWritten) {
    std::ostringstream messages;
    std::string inMissing = (directory / "Stage" / "Area" / "area1.txt").string();
    EXPECT_FALSE(SaveFile(inMissing, "text", messages));
    EXPECT_FALSE(fs::exists(inMissing));
    EXPECT_NE(messages.str().find("Could not save " + inMissing), std::string::npos);
}

}  // namespace
