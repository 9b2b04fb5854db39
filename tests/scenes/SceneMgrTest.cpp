/*
 * Checks how SceneMgr replaces and deletes its current scene. A probe scene counts its Initialize
 * calls and raises a flag from its destructor, which shows whether ChangeScene kept the object or
 * swapped it.
 */
#include <gtest/gtest.h>

#include "../player/HeadlessGame.h"

#include "scenes/SceneMgr.h"

namespace {

// Counts its initialisations and reports its destruction.
class ProbeScene : public SceneBase {
public:
    ProbeScene(ISceneChanger* changer, bool& destroyed) : SceneBase(7, changer), destroyed(destroyed) {}
    ~ProbeScene() override { destroyed = true; }
    void Initialize() override { ++initializations; }
    void Update() override {}
    void Draw() override {}

    int initializations = 0;
    bool& destroyed;
};

TEST(SceneMgr, ANumberThatNamesNoSceneOnlyReinitialisesTheCurrentOne) {
    SceneMgr manager;
    bool destroyed = false;
    // The manager deletes this object on the later switch to scene 3, so the test must not delete
    // it.
    auto* probe = new ProbeScene(&manager, destroyed);
    manager.SetCurrent(probe);
    int expected = 0;
    // Each of the four numbers adds exactly one initialisation, so the count runs from 1 to 4.
    for (int number : {0, -1, 5, 99}) {
        manager.ChangeScene(number);
        EXPECT_EQ(manager.Current(), probe) << number;
        EXPECT_EQ(probe->initializations, ++expected) << number;
    }
    EXPECT_FALSE(destroyed);
    // The result screen fills the game's world, so it needs one.
    StartHeadlessGame();
    manager.ChangeScene(3);
    EXPECT_TRUE(destroyed) << "the old scene is deleted";
    ASSERT_NE(manager.Current(), nullptr);
    EXPECT_EQ(manager.Current()->SceneNumber(), 3);
    manager.DeleteCurrent();
    StopHeadlessGame();
}

}  // namespace
