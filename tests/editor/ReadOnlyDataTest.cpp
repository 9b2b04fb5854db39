/*
 * Runs the editor with the write bits taken off its two stage folders and XDG_DATA_HOME pointing
 * at a scratch folder, then checks that saves land in the scratch folder and are read from there
 * first. SetUp changes the process environment and the folder permissions, and TearDown puts them
 * back before the base class cleans up. The test saves through key presses and compares the files,
 * the editor's message and the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "EditorDesk.h"
#include "stage/StageFile.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// The editor on an installed game's data: its stage folders take no new files, not even
// from root, and the player's own folder is a scratch XDG_DATA_HOME.
class ReadOnlyData : public EditorDesk {
protected:
    void SetUp() override {
        EditorDesk::SetUp();
        // Copied into a string because the later setenv may invalidate the pointer getenv
        // returned.
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) previousXdg = xdg;
        // Outside the data folder, as a home folder is.
        userData = directory.parent_path() / ("editor-user-data-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // no error.
        fs::remove_all(userData);
        ::setenv("XDG_DATA_HOME", userData.c_str(), 1);
        for (const char* folder : {"Stage/Area", "Stage/Objects"}) fs::permissions(folder, kWrite, fs::perm_options::remove);
    }
    void TearDown() override {
        // Entries can't be removed from a folder without its write bit, so the owner's comes back
        // before the base teardown.
        for (const char* folder : {"Stage/Area", "Stage/Objects"}) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        previousXdg ? ::setenv("XDG_DATA_HOME", previousXdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(userData);
        EditorDesk::TearDown();
    }
    // Objects outside the groups of ObjectEditor are not counted.
    int CountOf(const std::string& kind) const {
        int count = 0;
        for (std::uint32_t group : ObjectEditor::groups) {
            for (const ObjectBase* object : GameContext::Instance().GroupFor(group)) {
                count += ObjectFactory::NameOf(object->id) == kind ? 1 : 0;
            }
        }
        return count;
    }

    fs::path userData;
    // Empty when the variable was not set, which TearDown answers with unsetenv, not with an empty
    // value.
    std::optional<std::string> previousXdg;
};

TEST_F(ReadOnlyData, SavesGoToTheUsersFolderAndAreReadBeforeTheInstalledFiles) {
    std::string installedObjects = Read("Stage/Objects/objects0.txt");
    std::string kind(ObjectFactory::NameOf(Objects().createIds.front()));
    // P empties the stage and Space creates one object, so the save holds exactly one record.
    Press({"P", "Space"});
    testing::internal::CaptureStderr();
    Press({"M"});
    std::string log = testing::internal::GetCapturedStderr();

    std::string saved = (userData / "drizzleborne/Stage/Objects/objects0.txt").string();
    EXPECT_FALSE(Objects().LastSave().LastFailed()) << Objects().LastSave().Line();
    EXPECT_EQ(Objects().LastSave().Line(), "Saved " + saved) << "the editor's text says where it went";
    EXPECT_NE(log.find("drizzleborne: Saved " + saved + "\n"), std::string::npos) << log;
    std::vector<StageFile::ObjectRecord> records = StageFile::ReadObjects(saved, std::cerr).objects;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kind);
    EXPECT_EQ(Read("Stage/Objects/objects0.txt"), installedObjects) << "the installed file is untouched";

    // Read back: the player's file, not the installed one with its house.
    Press({"P", "L", "L"});
    EXPECT_EQ(CountOf(kind), 1);
    EXPECT_EQ(CountOf("mobHouse"), 0);

    // The stage editor's area file goes the same way.
    Press({"F", "M"});
    std::string area = (userData / "drizzleborne/Stage/Area/area0.txt").string();
    EXPECT_EQ(Markers().LastSave().Line(), "Saved " + area);
    EXPECT_NE(Read(area).find("sphere,1"), std::string::npos) << Read(area);
}

}  // namespace
}  // namespace editor_test
