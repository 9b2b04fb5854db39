/*
 * Drives the stage editor by key presses and checks the changers, entrances, sky and area it
 * edits, the text it shows and the files it writes. The current type decides which list the keys
 * work on; both marker lists share one selected index, while a type change clears the selected
 * marker and the hold. The tests therefore press keys in a set order: choose a type, select or
 * create a marker, change it, let go. Several then save, clear and read the file again to see what
 * survives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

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
        // A fatal failure here keeps the test body from running, so no test sends its keys to the
        // wrong mode.
        ASSERT_EQ(edit->mode, Edit::StageMode);
    }
    // 1 and 2 until the type is the one wanted.
    void ChooseType(StageEditor::Type type) {
        while (StageEditor::types[Markers().typeIndex] != type) Press({"2"});
    }
    // Callers compare this pointer with the mesh the stage shows, which relies on the cache giving
    // the same mesh for the same path.
    std::shared_ptr<Velokit::CMesh> Sky(int number) {
        return Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Sky/Sky" + std::to_string(number) + ".x");
    }
};

TEST_F(StageEditorTest, BWrapsToTheFirstAndVToTheLastInBothLists) {
    Press({"Space", "Space"});  // three changers, the last one held
    ASSERT_EQ(stage.changers.size(), 3u);
    EXPECT_EQ(Markers().selectedIndex, 2);
    EXPECT_EQ(Markers().selectedChanger, stage.changers[2].get());
    EXPECT_TRUE(Markers().held);
    // Creation left index 2 of three selected, so the first B steps past the end to 0.
    const int forward[] = {0, 1, 2, 0};
    for (int index : forward) {
        Press({"B"});
        EXPECT_EQ(Markers().selectedIndex, index);
        EXPECT_EQ(Markers().selectedChanger, stage.changers[index].get());
    }
    const int back[] = {2, 1, 0, 2};
    for (int index : back) {
        Press({"V"});
        EXPECT_EQ(Markers().selectedIndex, index);
        EXPECT_EQ(Markers().selectedChanger, stage.changers[index].get());
    }

    // The index is shared: the entrances start from where the changers left it, beyond their end.
    ChooseType(StageEditor::EntranceType);
    // The type change clears the pointer but leaves the index at 2, which is out of range for the
    // single entrance.
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    ASSERT_EQ(stage.entrances.size(), 1u);
    EXPECT_EQ(Markers().selectedIndex, 2);
    Press({"B"});
    EXPECT_EQ(Markers().selectedIndex, 0) << "an index past the end goes to the last entrance";
    EXPECT_EQ(Markers().selectedEntrance, stage.entrances[0].get());
    Press({"Space"});
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(Markers().selectedIndex, 1);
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
    Press({"Space", "Space"});
    EXPECT_TRUE(Markers().held);
    // Compared by address only once 0 is pressed, since the changer may be gone by then.
    AreaChanger* doomed = Markers().selectedChanger;
    EXPECT_EQ(doomed, stage.changers.back().get());
    Press({"0"});
    ASSERT_EQ(stage.changers.size(), 1u);
    EXPECT_NE(stage.changers[0].get(), doomed);
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    EXPECT_FALSE(Markers().held);
    Press({"B", "C", "1"});  // a type change drops the selection and the hold
    EXPECT_EQ(Markers().selectedChanger, nullptr);
    EXPECT_FALSE(Markers().held);
    // Key 1 steps back through the types, so from the changers at 0 it wraps to the last, 3.
    EXPECT_EQ(Markers().typeIndex, 3);
}

// The text up to the lines that depend on the ground under the marker.
std::string Upto(const std::string& text, const std::string& last) {
    // Cuts after the whole line that holds last: "A:1\nB:2\nC" with "B" gives "A:1\nB:2\n". That
    // line must end in a newline, since npos + 1 wraps to 0 and would give an empty string.
    // Without last the whole text comes back, so a failed comparison shows all of it.
    std::size_t at = text.find(last);
    return at == std::string::npos ? text : text.substr(0, text.find('\n', at) + 1);
}

// Default stream formatting, which has to match the editor's own text character for character.
std::string Position(const D3DXMATRIX& world) {
    std::ostringstream text;
    text << "X:" << world._41 << "\nY:" << world._42 << "\nZ:" << world._43 << "\n";
    return text.str();
}

// A new changer is as large as the stage's own and floats where they do over the ground where
// the eye looks; a new entrance stands just above it at the boy's size.
TEST_F(StageEditorTest, NewMarkersStandOnTheGroundWhereTheEyeLooksAtTheStagesSize) {
    camera.pitch = 40;
    Run("", 0);
    D3DXVECTOR3 eye = camera.Position(), forward = camera.Forward();
    float distance = 0;
    // The distance means something only on a hit, and each height below is measured from the point
    // it gives.
    ASSERT_TRUE(stage.ground.RayTest(&eye, &forward, &distance));
    D3DXVECTOR3 aim = eye + forward * distance;
    Press({"Space"});
    const D3DXMATRIX& changer = Markers().selectedChanger->world;
    // A new marker is not turned, so its size stands directly on the diagonal.
    EXPECT_NEAR(changer._11, 20, 1e-5f);
    EXPECT_NEAR(changer._33, 20, 1e-5f);
    EXPECT_NEAR(changer._41, aim.x, 1e-3f);
    EXPECT_NEAR(changer._42, aim.y + 6, 1e-3f);
    EXPECT_NEAR(changer._43, aim.z, 1e-3f);
    Press({"C"});
    ChooseType(StageEditor::EntranceType);
    Press({"Space"});
    const D3DXMATRIX& entrance = Markers().selectedEntrance->world;
    EXPECT_NEAR(entrance._11, 1, 1e-6f);
    EXPECT_NEAR(entrance._42, aim.y + 2, 1e-3f);
    EXPECT_NEAR(entrance._43, aim.z, 1e-3f);
}

TEST_F(StageEditorTest, AHeldChangerMovesTurnsScalesAndTakesItsNumbers) {
    Press({"G", "Space"});
    AreaChanger* changer = Markers().selectedChanger;
    ASSERT_EQ(changer, stage.changers.back().get());
    ASSERT_TRUE(Markers().held);
    // The expected matrix starts from the marker as created and repeats each step by hand; the eye
    // is kept to show that the same keys don't fly the camera during a hold.
    D3DXMATRIX eye = camera.world, expected = changer->world, step;
    Hold("W", 3);
    Hold("Q", 2);
    Hold("A", 1);
    Hold("X", 2);
    Hold("Left", 1);
    expected._41 -= 1;
    expected._42 += 2;
    expected._43 += 3;
    // Scaling and turning multiply from the left, which leaves the fourth row alone: the marker
    // grows and turns about its own place, and the moves above stay in world units. Left turns by
    // 0.087265 radians, which is 5 degrees.
    expected = *D3DXMatrixScaling(&step, 1.1f, 1.1f, 1.1f) * expected;
    expected = *D3DXMatrixScaling(&step, 1.1f, 1.1f, 1.1f) * expected;
    expected = *D3DXMatrixRotationY(&step, 0.087265f) * expected;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(changer->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << i;
    EXPECT_TRUE(camera.world == eye);
    Hold("Up", 2);  // a changer does not tilt
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(changer->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << i;

    // 3 and 4 lower and raise the entrance, 5 and 6 the area. The first 3 leaves the entrance at
    // 0, three 4s make it 3 and the last 3 makes it 2; the closing 5s bring the area back to 0.
    Press({"3", "4", "4", "4", "3", "5", "6", "6", "5", "5", "5"});
    EXPECT_EQ(changer->destinationEntrance, 2);
    EXPECT_EQ(changer->destinationArea, 0);
    Press({"6"});
    EXPECT_EQ(Upto(Markers().Text(), "NextAreaNum"), "SelectType:AreaChanger\n\n\n\nAreaNum:0\nSphereNum:1\n\nObjectHold\n\n\nSelectNum:1\n" +
                                                       Position(changer->world) + "NextEntranceNum:2\nNextAreaNum:1\n");
    // Two steps of 1.1 on a size of 20 give 20 * 1.1 * 1.1 = 24.2.
    EXPECT_NE(Markers().Text().find("Turn:5.0 yaw, 0.0 pitch\nSize:24.200\n"), std::string::npos) << Markers().Text();

    // A new changer keeps its trigger radius of 1 until the area file is saved and read again.
    EXPECT_FLOAT_EQ(changer->radius, 1.0f);
    Press({"M", "P", "L", "L"});
    ASSERT_EQ(stage.changers.size(), 2u);
    const AreaChanger& reloaded = *stage.changers.back();  // saved where it was, after the first
    // The turn is now part of the matrix, so _11 holds the size times the cosine of 5 degrees. The
    // radius read back is half the size, 12.1, in place of the 1 it had before.
    EXPECT_NEAR(reloaded.world._11, 24.2f * std::cos(0.087265f), 1e-4f);
    EXPECT_NEAR(reloaded.radius, 24.2f * 0.5f, 1e-4f);
    EXPECT_EQ(reloaded.destinationArea, 1);
    EXPECT_EQ(reloaded.destinationEntrance, 2);
    EXPECT_FLOAT_EQ(stage.changers.front()->radius, 2.0f);
}

TEST_F(StageEditorTest, AHeldEntranceMovesAndTurnsButKeepsItsSize) {
    ChooseType(StageEditor::EntranceType);
    Press({"G", "Space"});
    Entrance* entrance = Markers().selectedEntrance;
    ASSERT_EQ(entrance, stage.entrances.back().get());
    D3DXMATRIX expected = entrance->world, step;
    Hold("D", 2);
    Hold("E", 1);
    Hold("S", 4);
    Hold("X", 3);
    Hold("Right", 2);
    // No scaling is expected although X was held for three steps: for an entrance that key changes
    // nothing.
    expected._41 += 2;
    expected._42 -= 1;
    expected._43 -= 4;
    expected = *D3DXMatrixRotationY(&step, -0.087265f) * expected;
    expected = *D3DXMatrixRotationY(&step, -0.087265f) * expected;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(entrance->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << i;
    // From 0 after the first 3, the number goes 1, 2, 1, 0 and ends at 1.
    Press({"3", "4", "4", "3", "3", "4"});
    EXPECT_EQ(entrance->id, 1);
    EXPECT_EQ(Upto(Markers().Text(), "EntranceNum"), "SelectType:Entrance\n\n\n\nAreaNum:0\nSphereNum:1\n\nObjectHold\n\n\nSelectNum:1\n" +
                                                       Position(entrance->world) + "EntranceNum:1\n");
}

TEST_F(StageEditorTest, AreasAndSkiesStayWithinZeroToTwo) {
    // The third X stays at area 2. The type is chosen anew each round because a switch goes back
    // to the changers.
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
    // One house, read again from area 0's file, and not a second one added on the way back.
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    EXPECT_EQ(stage.changers.size(), 1u);

    ChooseType(StageEditor::SkyType);
    EXPECT_EQ(stage.skyNumber, 1);
    // Skies run from 0 to 3, one further than the areas; the repeated last number in each list is
    // a press at the limit that changes nothing.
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

TEST_F(StageEditorTest, SavingWritesTheMarkersInFileOrderAndSaysWhere) {
    ChooseType(StageEditor::EntranceType);
    Press({"Space", "4", "4", "C"});
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(stage.entrances[1]->id, 2);
    testing::internal::CaptureStderr();
    Press({"M"});
    std::string log = testing::internal::GetCapturedStderr();
    std::string path = Absolute("Stage/Area/area0.txt");
    // The editor's text names the file relative to the data folder, while the log gives the full
    // path.
    EXPECT_EQ(Markers().LastSave().Line(), "Saved Stage/Area/area0.txt");
    EXPECT_NE(log.find("drizzleborne: Saved " + path), std::string::npos) << log;
    std::string saved = Read("Stage/Area/area0.txt");

    // P and L (twice: the first asks) read the file in place of what is there, in its order.
    Press({"P", "L", "L"});
    ASSERT_EQ(stage.entrances.size(), 2u);
    EXPECT_EQ(stage.entrances[0]->id, 0);
    EXPECT_EQ(stage.entrances[1]->id, 2);
    ASSERT_EQ(stage.changers.size(), 1u);
    Press({"L"});
    EXPECT_EQ(stage.entrances.size(), 2u) << "with nothing to lose L asks nothing and adds nothing";
    // Saving what was just read must give the same bytes, so reading and writing lose nothing and
    // keep the order.
    Press({"M"});
    EXPECT_EQ(Read("Stage/Area/area0.txt"), saved);

    // An area with no markers is one sky line, saved with a word that no play can start in it.
    Press({"P", "M"});
    EXPECT_EQ(Read("Stage/Area/area0.txt"), "sphere,1\n");
    ASSERT_EQ(edit->report.Lines().size(), 2u);
    EXPECT_NE(edit->report.Lines()[1].text.find("no entrance 0"), std::string::npos);
}

TEST_F(StageEditorTest, AFailedSaveIsToldAndLeavesTheOldFileWhole) {
    std::string old = Read("Stage/Area/area0.txt");
    // A folder on the name the save uses for its backup makes the save fail, even for a user whom
    // permissions would not stop.
    std::filesystem::create_directory("Stage/Area/area0.txt.bak");
    testing::internal::CaptureStderr();
    // P makes the stage differ from the file, so an unchanged file really shows that nothing was
    // written.
    Press({"P", "M"});
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Markers().LastSave().LastFailed());
    // Only the start is compared, because the reason in the brackets can differ between systems.
    EXPECT_EQ(Markers().LastSave().Line().rfind("Could not save Stage/Area/area0.txt (", 0), 0u);
    EXPECT_NE(log.find("drizzleborne: Could not save " + Absolute("Stage/Area/area0.txt")), std::string::npos) << log;
    EXPECT_EQ(Read("Stage/Area/area0.txt"), old);
}

}  // namespace
}  // namespace editor_test
