/*
 * Checks which folder stage files are read from and saved to. The first test feeds pairs of
 * environment values to the lookup of the player's folder. The second builds a throwaway tree with
 * an installed side and a player's side, enters it, and takes write permission away halfway to see
 * reads and saves move across. The stage paths it asks about are relative, so the working
 * directory decides what counts as installed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../ScopedEnvironment.h"
#include "stage/StageFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(StageFolder, TheUsersFolderFollowsTheXdgRules) {
    const struct {
        const char* xdg;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/data/home", "/home/p", "/data/home/drizzleborne"},
        {nullptr, "/home/p", "/home/p/.local/share/drizzleborne"},
        {"", "/home/p", "/home/p/.local/share/drizzleborne"},         // empty counts as unset
        {"relative/dir", "/home/p", "/home/p/.local/share/drizzleborne"},  // relative is invalid
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.xdg);
        environment.Set("HOME", c.home);
        // A null char pointer must not be streamed, so the unset case prints a word of its own.
        EXPECT_EQ(StageFolder::UserFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
    }
}

// From a data folder that may be written (a checkout), the editor saves in place and the game
// reads only there, whatever the player's folder holds; once it is read-only, the player's
// folder takes the saves and is read first, file by file.
TEST(StageFolder, InPlaceWhenWritableTheUsersFolderWhenNot) {
    fs::path previous = fs::current_path();
    fs::path root = fs::temp_directory_path() / ("stage-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data/Stage/Area");
    fs::create_directories(root / "data/Stage/Objects");
    fs::create_directories(root / "user/drizzleborne/Stage/Area");
    // Only the player's side gets an area file. The data side has folders but no files, so the
    // in-place answers below do not depend on an installed file being there.
    std::ofstream(root / "user/drizzleborne/Stage/Area/area0.txt") << "sphere,2\n";
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", (root / "user").c_str());
    fs::current_path(root / "data");
    const std::string area0 = "Stage/Area/area0.txt", area1 = "Stage/Area/area1.txt";
    const std::string objects0 = "Stage/Objects/objects0.txt";

    EXPECT_TRUE(StageFolder::IsWritable(area0));
    EXPECT_EQ(StageFolder::SavePath(area0), area0);
    EXPECT_EQ(StageFolder::ReadPath(area0), area0) << "a checkout ignores the player's copies";

    for (const char* folder : {"Stage/Area", "Stage/Objects"}) {
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    EXPECT_FALSE(StageFolder::IsWritable(area0));
    std::string user = (root / "user/drizzleborne").string();
    EXPECT_EQ(StageFolder::ReadPath(area0), user + "/" + area0);
    EXPECT_EQ(StageFolder::ReadPath(area1), area1) << "no copy of the player's: the installed file";
    EXPECT_EQ(StageFolder::SavePath(objects0), user + "/" + objects0);
    // Setup made only Stage/Area on the player's side, so this folder can only come from the
    // SavePath call just before.
    EXPECT_TRUE(fs::is_directory(user + "/Stage/Objects")) << "made on the way to the save";

    // Done while the relative names still resolve, before the working directory goes back.
    // Deleting what a folder holds needs write permission on it.
    for (const char* folder : {"Stage/Area", "Stage/Objects"}) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
    fs::current_path(previous);
    fs::remove_all(root);
}

}  // namespace
