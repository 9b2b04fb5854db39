#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "EditorDesk.h"
#include "stage/StageFile.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectId.h"

namespace editor_test {
namespace {

class StageEditorTest : public EditorDesk {
protected:
    void SetUp() override {
        EditorDesk::SetUp();
        Press({"F"});
        ASSERT_EQ(edit->mode, Edit::StageMode);
    }
    // 1 and 2 until the type is the one wanted.
    void ChooseType(StageEditor::Type type) {
        while (StageEditor::types[Markers().typeIndex] != type) Press({"2"});
    }
    std::shared_ptr<Velokit::CMesh> Sky(int number) {
        return Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Sky/Sky" + std::to_string(number) + ".x");
    }
};

TEST_F(StageEditorTest, BWrapsToTheFirstAndVToTheLastInBothLists) {
    Press({"Space", "Space"});  // three changers
    ASSERT_EQ(stage.changers.size(), 3u);
    const int forward[] = {1, 2, 0, 1};
    for (int index : forward) {
        Press({"B"});
        EXPECT_EQ(Markers().selectedIndex, index);
        EXPECT_EQ(Markers().selectedChanger, stage.changers[index].get());
    }
    const int back[] = {0, 2, 1, 0, 2};
    for (int index : back) {
        Press({"V"});
        EXPECT_EQ(Markers().selectedIndex, index);
        EXPECT_EQ(Markers().selectedChanger, stage.changers[index].get());
    }

    // The index is shared: the entrances start from where the changers left it, beyond their end.
    ChooseType(StageEditor::EntranceType);
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    Press({"Space"});
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(Markers().selectedIndex, 2);
    Press({"B"});
    EXPECT_EQ(Markers().selectedIndex, 1) << "an index past the end goes to the last entrance";
    EXPECT_EQ(Markers().selectedEntrance, stage.entrances[1].get());
    Press({"B"});
    EXPECT_EQ(Markers().selectedIndex, 0);
    Press({"V"});
    EXPECT_EQ(Markers().selectedIndex, 1);
}

TEST_F(StageEditorTest, StepsDeletionsAndHoldingNeedASelection) {
    Press({"P", "V", "B", "C", "0"});
    EXPECT_TRUE(stage.changers.empty());
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    EXPECT_FALSE(Markers().held);
    EXPECT_NE(Markers().Text().find("SelectNum:Null\n\n\n\n"), std::string::npos) << Markers().Text();
    Press({"Space", "Space", "B", "C"});
    EXPECT_TRUE(Markers().held);
    AreaChanger* doomed = Markers().selectedChanger;
    Press({"0"});
    ASSERT_EQ(stage.changers.size(), 1u);
    EXPECT_NE(stage.changers[0].get(), doomed);
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    EXPECT_FALSE(Markers().held);
    Press({"B", "C", "1"});  // a type change drops the selection and the hold
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    EXPECT_FALSE(Markers().held);
    EXPECT_EQ(Markers().typeIndex, 3);
}

TEST_F(StageEditorTest, AHeldChangerMovesTurnsScalesAndTakesItsNumbers) {
    Press({"Space", "B", "C"});
    AreaChanger* changer = Markers().selectedChanger;
    ASSERT_EQ(changer, stage.changers.back().get());
    D3DXMATRIX eye = camera.world;
    Hold("W", 3);
    Hold("Q", 2);
    Hold("A", 1);
    Hold("X", 2);
    Hold("Left", 1);
    D3DXMATRIX expected, step;
    D3DXMatrixTranslation(&expected, -1, 2, 3);
    expected = *D3DXMatrixScaling(&step, 1.1f, 1.1f, 1.1f) * expected;
    expected = *D3DXMatrixScaling(&step, 1.1f, 1.1f, 1.1f) * expected;
    expected = *D3DXMatrixRotationY(&step, 0.087265f) * expected;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(changer->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << i;
    EXPECT_TRUE(camera.world == eye);
    Hold("Up", 2);  // a changer does not tilt
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(changer->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << i;

    Press({"3", "4", "4", "4", "3", "5", "6", "6", "5", "5", "5"});
    EXPECT_EQ(changer->destinationEntrance, 2);
    EXPECT_EQ(changer->destinationArea, 0);
    Press({"6"});
    EXPECT_EQ(Markers().Text(), "SelectType:AreaChanger\n\n\n\nAreaNum:0\nSphereNum:1\n\nObjectHold\n\n\nSelectNum:1\n"
                                "X:-1\nY:2\nZ:3\nNextEntranceNum:2\nNextAreaNum:1\n");

    // A new changer keeps its trigger radius of 1 until the area file is saved and read again.
    EXPECT_FLOAT_EQ(changer->radius, 1.0f);
    Press({"M", "P", "L"});
    ASSERT_EQ(stage.changers.size(), 2u);
    const AreaChanger& reloaded = *stage.changers.front();  // saved last to first
    EXPECT_NEAR(reloaded.world._11, 1.21f * std::cos(0.087265f), 1e-5f);
    EXPECT_NEAR(reloaded.radius, 1.21f * 0.5f, 1e-5f);
    EXPECT_EQ(reloaded.destinationArea, 1);
    EXPECT_EQ(reloaded.destinationEntrance, 2);
    EXPECT_FLOAT_EQ(stage.changers.back()->radius, 2.0f);
}

TEST_F(StageEditorTest, AHeldEntranceMovesAndTurnsButKeepsItsSize) {
    ChooseType(StageEditor::EntranceType);
    Press({"Space", "B", "C"});
    Entrance* entrance = Markers().selectedEntrance;
    ASSERT_EQ(entrance, stage.entrances.back().get());
    Hold("D", 2);
    Hold("E", 1);
    Hold("S", 4);
    Hold("X", 3);
    Hold("Right", 2);
    D3DXMATRIX expected, step;
    D3DXMatrixTranslation(&expected, 2, -1, -4);
    expected = *D3DXMatrixRotationY(&step, -0.087265f) * expected;
    expected = *D3DXMatrixRotationY(&step, -0.087265f) * expected;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(entrance->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << i;
    Press({"3", "4", "4", "3", "3", "4"});
    EXPECT_EQ(entrance->id, 1);
    EXPECT_EQ(Markers().Text(), "SelectType:Entrance\n\n\n\nAreaNum:0\nSphereNum:1\n\nObjectHold\n\n\nSelectNum:1\n"
                                "X:2\nY:-1\nZ:-4\nEntranceNum:1\n");
}

TEST_F(StageEditorTest, AreasAndSkiesStayWithinZeroToTwo) {
    for (int expected : {1, 2, 2}) {
        ChooseType(StageEditor::GroundType);
        Press({"X"});
        EXPECT_EQ(stage.CurrentArea(), expected);
    }
    // Area 2's own files and ground, and nothing of area 0.
    EXPECT_EQ(stage.entrances.size(), 1u);
    EXPECT_EQ(stage.entrances[0]->id, 3);
    EXPECT_TRUE(stage.changers.empty());
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 0);
    EXPECT_EQ(stage.skyNumber, 0);
    EXPECT_EQ(stage.ground.mesh.lock(),
              Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Ground/Ground2.x"));
    for (int expected : {1, 0}) {
        ChooseType(StageEditor::GroundType);
        Press({"Z"});
        EXPECT_EQ(stage.CurrentArea(), expected);
        EXPECT_EQ(Markers().typeIndex, 0) << "a switch starts over at the changers";
    }
    ChooseType(StageEditor::GroundType);
    Press({"Z"});
    EXPECT_EQ(stage.CurrentArea(), 0);
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    EXPECT_EQ(stage.changers.size(), 1u);

    ChooseType(StageEditor::SkyType);
    EXPECT_EQ(stage.skyNumber, 1);
    const int up[] = {2, 3, 3}, down[] = {2, 1, 0, 0};
    for (int sky : up) {
        Press({"X"});
        EXPECT_EQ(stage.skyNumber, sky);
        EXPECT_EQ(stage.sky.mesh.lock(), Sky(sky));
    }
    for (int sky : down) {
        Press({"Z"});
        EXPECT_EQ(stage.skyNumber, sky);
        EXPECT_EQ(stage.sky.mesh.lock(), Sky(sky));
    }
    // What the area shows is what is saved.
    Press({"M"});
    EXPECT_EQ(Read("Stage/Area/area0.txt").substr(0, 9), "sphere,0\n");
}

TEST_F(StageEditorTest, SavingWritesTheMarkersLastToFirstAndSaysWhere) {
    ChooseType(StageEditor::EntranceType);
    Press({"Space", "B", "C", "4", "4", "C"});
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(stage.entrances[1]->id, 2);
    testing::internal::CaptureStderr();
    Press({"M"});
    std::string log = testing::internal::GetCapturedStderr();
    std::string path = Absolute("Stage/Area/area0.txt");
    EXPECT_EQ(Markers().LastSave().Line(), "Saved Stage/Area/area0.txt");
    EXPECT_NE(log.find("drizzleborne: Saved " + path), std::string::npos) << log;

    Press({"P", "L"});
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(stage.entrances[0]->id, 2);
    EXPECT_EQ(stage.entrances[1]->id, 0);
    ASSERT_EQ(stage.changers.size(), 1u);
    Press({"L"});
    EXPECT_EQ(stage.entrances.size(), 4u) << "L reads the file again on top of what is there";
    EXPECT_EQ(stage.changers.size(), 2u);

    // An area with no markers is one sky line.
    Press({"P", "M"});
    EXPECT_EQ(Read("Stage/Area/area0.txt"), "sphere,1\n");
}

TEST_F(StageEditorTest, AFailedSaveIsToldAndLeavesTheOldFileWhole) {
    std::string old = Read("Stage/Area/area0.txt");
    std::filesystem::create_directory("Stage/Area/area0.txt.bak");
    testing::internal::CaptureStderr();
    Press({"P", "M"});
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Markers().LastSave().LastFailed());
    EXPECT_EQ(Markers().LastSave().Line().rfind("Could not save Stage/Area/area0.txt (", 0), 0u);
    EXPECT_NE(log.find("drizzleborne: Could not save " + Absolute("Stage/Area/area0.txt")), std::string::npos) << log;
    EXPECT_EQ(Read("Stage/Area/area0.txt"), old);
}

}  // namespace
}  // namespace editor_test
