#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EditorDesk.h"
#include "world/ObjectId.h"

namespace editor_test {
namespace {

// Leaving, another area and reading a file again ask first when they would drop unsaved work:
// the same key again goes on without saving, Enter or M saves first, any other key stays.
class UnsavedWork : public EditorDesk {
protected:
    int Houses() { return objects.CountGroup(ObjectId::ObstacleGroup); }
    // A house more than the file holds.
    void Change() {
        while (Objects().createIds[Objects().createIndex] != 0x80400001) Press({"4"});
        Press({"Space", "C"});
    }
};

TEST_F(UnsavedWork, NothingToLoseAsksNothing) {
    EXPECT_FALSE(Objects().Unsaved());
    EXPECT_FALSE(Markers().Unsaved());
    EXPECT_NE(edit->Text().find("All saved"), std::string::npos) << edit->Text();
    Press({"Escape"});
    EXPECT_EQ(requests.requests, std::vector<int>{1});
    EXPECT_FALSE(edit->asking);
}

TEST_F(UnsavedWork, EscapeAsksAndEscapeAgainLeavesWithoutSaving) {
    std::string file = Read("Stage/Objects/objects0.txt");
    Change();
    ASSERT_TRUE(Objects().Unsaved());
    EXPECT_NE(edit->Text().find("Unsaved: objects file"), std::string::npos) << edit->Text();
    Press({"Escape"});
    EXPECT_TRUE(requests.requests.empty());
    ASSERT_TRUE(edit->asking);
    EXPECT_EQ(edit->Question(),
              "Area 0 has unsaved changes in its objects file.\n\n"
              "Enter or M: save them, then leave for the title\n"
              "Escape again: leave for the title without saving\n"
              "Any other key: stay and keep editing");
    // While it asks, a key does nothing but answer: W stays, and flies no camera.
    D3DXMATRIX eye = camera.world;
    Press({"W"});
    EXPECT_TRUE(camera.world == eye);
    EXPECT_FALSE(edit->asking) << "a key other than the answers stays";
    EXPECT_TRUE(requests.requests.empty());

    Press({"Escape", "Escape"});
    EXPECT_EQ(requests.requests, std::vector<int>{1});
    EXPECT_EQ(Read("Stage/Objects/objects0.txt"), file);
}

TEST_F(UnsavedWork, EnterSavesBothFilesAndGoesOn) {
    Change();
    Press({"F", "Space", "F"});  // a changer as well
    ASSERT_TRUE(Markers().Unsaved());
    Press({"Escape"});
    EXPECT_NE(edit->Question().find("objects file and area file"), std::string::npos) << edit->Question();
    Press({"Return"});
    EXPECT_EQ(requests.requests, std::vector<int>{1});
    EXPECT_EQ(StageFile::ReadObjects("Stage/Objects/objects0.txt", std::cerr).objects.size(), 2u);
    EXPECT_EQ(StageFile::ReadArea("Stage/Area/area0.txt", std::cerr).changers.size(), 2u);
}

TEST_F(UnsavedWork, AFailedSaveKeepsTheDesignerWhereHeIs) {
    Change();
    std::filesystem::create_directory("Stage/Objects/objects0.txt.bak");
    Press({"Escape", "M"});
    EXPECT_TRUE(requests.requests.empty()) << "nothing saved, nothing left";
    EXPECT_FALSE(edit->asking);
    EXPECT_TRUE(Objects().Unsaved());
    ASSERT_FALSE(edit->report.Lines().empty());
    EXPECT_TRUE(edit->report.Lines()[0].problem);
    EXPECT_EQ(Houses(), 2);
}

TEST_F(UnsavedWork, AnotherAreaAsksOnceAndTheSameKeyAgainGoesWithoutSaving) {
    Change();
    Press({"F", "2", "2", "2"});
    ASSERT_EQ(StageEditor::types[Markers().typeIndex], StageEditor::GroundType);
    Press({"X"});
    EXPECT_EQ(stage.CurrentArea(), 0);
    ASSERT_TRUE(edit->asking);
    EXPECT_NE(edit->Question().find("X again: go to the other area without saving"), std::string::npos);
    Press({"X"});
    EXPECT_EQ(stage.CurrentArea(), 1);
    EXPECT_EQ(Houses(), 0);
    EXPECT_FALSE(Objects().Unsaved());
    EXPECT_EQ(Read("Stage/Objects/objects0.txt"), "mobHouse," + Placement(1, 30, 0, 0) + "\n");

    // Saved first, the change goes with the switch to the file.
    Press({"F"});
    Change();
    Press({"F", "2", "2", "2", "Z", "Return"});
    EXPECT_EQ(stage.CurrentArea(), 0);
    EXPECT_EQ(StageFile::ReadObjects("Stage/Objects/objects1.txt", std::cerr).objects.size(), 1u);
}

// L reads the current mode's file in place of what is there; it asks only for that file.
TEST_F(UnsavedWork, ReadingAFileAgainAsksForItsOwnChangesOnly) {
    Change();
    Press({"L"});
    ASSERT_TRUE(edit->asking);
    EXPECT_NE(edit->Question().find("L again: read the file again without saving"), std::string::npos);
    Press({"L"});
    EXPECT_EQ(Houses(), 1) << "back to the file";
    EXPECT_FALSE(Objects().Unsaved());

    Change();
    Press({"F", "L"});
    EXPECT_FALSE(edit->asking) << "the area file has no changes";
    EXPECT_EQ(Houses(), 2) << "the objects stay as they are";
    Press({"Space", "L"});
    ASSERT_TRUE(edit->asking);
    EXPECT_NE(edit->Question().find("in its area file"), std::string::npos) << edit->Question();
    Press({"C"});
    EXPECT_FALSE(edit->asking);
    EXPECT_EQ(stage.changers.size(), 2u) << "stayed";
    Press({"L", "L"});
    EXPECT_EQ(stage.changers.size(), 1u);
}

}  // namespace
}  // namespace editor_test
