/*
 * Checks the Edit scene as a whole: what it loads, how F passes the keys from one editor to the
 * other, how Escape asks for another scene, and what its end leaves behind. EditorDesk has the
 * scene ready before each test, and the tests drive it with keys and then read its fields and the
 * shared objects and stage.
 */
#include <gtest/gtest.h>

#include "EditorDesk.h"
#include "scenes/SceneMgr.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

namespace editor_test {
namespace {

using EditSceneTest = EditorDesk;

TEST_F(EditSceneTest, OpensOnTheCurrentAreaAndNothingMovesByItself) {
    EXPECT_EQ(edit->SceneNumber(), 4);
    EXPECT_EQ(edit->mode, Edit::ObjectMode);
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    EXPECT_EQ(stage.changers.size(), 1u);
    EXPECT_EQ(stage.entrances.size(), 1u);
    EXPECT_EQ(stage.skyNumber, 1);
    D3DXMATRIX house = objects.GroupFor(ObjectId::ObstacleGroup)[0]->world;
    // An empty script still runs frames, 31 here, with no key down.
    Run("", 30);
    EXPECT_TRUE(objects.GroupFor(ObjectId::ObstacleGroup)[0]->world == house);
}

TEST_F(EditSceneTest, FSwitchesModesAndLeavingTheObjectEditorForgetsItsChoices) {
    // 2 goes from group 0 to group 1, where the one house is, so C has something to lock; 4 moves
    // the create index off 0.
    Press({"2", "C", "4"});
    ASSERT_TRUE(Objects().locked);
    Press({"F"});
    EXPECT_EQ(edit->mode, Edit::StageMode);
    EXPECT_EQ(Objects().selected, nullptr);
    EXPECT_FALSE(Objects().locked);
    EXPECT_EQ(Objects().groupIndex, 0);
    EXPECT_EQ(Objects().createIndex, 0);
    // The stage editor reads its own keys: 2 steps its type, not the object groups.
    Press({"2"});
    EXPECT_EQ(Markers().typeIndex, 1);
    EXPECT_EQ(Objects().groupIndex, 0);
    Press({"F"});
    EXPECT_EQ(edit->mode, Edit::ObjectMode);
    EXPECT_EQ(Markers().typeIndex, 1) << "the stage editor keeps its place";
}

TEST_F(EditSceneTest, EscapeAsksForTheTitleAndDoesNothingElse) {
    // All three keys go down in the same frame, so Escape has to win over the other two. One more
    // frame follows, and the request must still have been made just once.
    Run("1 press Escape\n1 press Space\n1 press F\n", 1);
    EXPECT_EQ(requests.requests, std::vector<int>{1});
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    EXPECT_EQ(edit->mode, Edit::ObjectMode);
}

TEST_F(EditSceneTest, TheSceneManagerMakesTheEditorForFourAndItsEndEmptiesTheWorld) {
    // Both editors would fill the same objects and stage, so this one has to go before the manager
    // makes its own.
    edit.reset();
    EXPECT_EQ(objects.CountLit() + objects.CountUnlit(), 0);
    EXPECT_TRUE(stage.changers.empty());
    EXPECT_TRUE(stage.entrances.empty());

    SceneMgr manager;
    manager.ChangeScene(4);
    ASSERT_NE(manager.Current(), nullptr);
    EXPECT_EQ(manager.Current()->SceneNumber(), 4);
    EXPECT_NE(dynamic_cast<Edit*>(manager.Current()), nullptr);
    EXPECT_EQ(objects.CountGroup(ObjectId::ObstacleGroup), 1);
    EXPECT_EQ(stage.changers.size(), 1u);
    manager.DeleteCurrent();
    EXPECT_EQ(objects.CountLit() + objects.CountUnlit(), 0);
    EXPECT_TRUE(stage.changers.empty());
}

}  // namespace
}  // namespace editor_test
