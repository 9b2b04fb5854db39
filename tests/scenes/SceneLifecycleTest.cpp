/*
 * Checks what a scene switch leaves in the shared game context. The fixture points the GameContext
 * singleton at its own members, so whatever the scenes built by SceneMgr write there can be read
 * back directly. The test then replaces one scene by another and looks at the counters, widgets
 * and player slot after each switch.
 */
#include "GraphicsFixture.h"
#include "app/GameContext.h"
#include "scenes/Game.h"

namespace {

// The parts of the game context the scenes fill and empty, on a device that draws nothing.
class SceneLifecycle : public graphics_test::DeviceTest {
protected:
    void SetUp() override {
        OpenDevice(true);
        GameContext& context = GameContext::Instance();
        context.camera = &camera;
        context.objects = &objects;
        context.hud = &hud;
        context.stage = &stage;
        context.sunCount = &sunCount;
        context.player = &slot;
        context.sceneManager = &scenes;
    }
    // The scene is deleted while the context still points at live members; resetting the context
    // afterwards keeps the singleton from holding pointers into a destroyed fixture.
    void TearDown() override {
        scenes.DeleteCurrent();
        GameContext::Instance() = GameContext();
        DeviceTest::TearDown();
    }

    Velokit::Camera camera;
    ObjectManager objects;
    HudList hud;
    Stage stage;
    std::int32_t sunCount = 0;
    PlayerSlot slot;
    SceneMgr scenes;
};

TEST_F(SceneLifecycle, EverySwitchEmptiesTheOldSceneBeforeTheNewOneFillsIt) {
    // Non-zero on purpose, so that the zero expected below proves a reset.
    sunCount = 7;
    scenes.ChangeScene(2);
    ASSERT_EQ(scenes.Current()->SceneNumber(), 2);
    EXPECT_EQ(sunCount, 0) << "a play starts with nothing gathered";
    EXPECT_EQ(hud.widgets.size(), 3u) << "the life bar, the sun counter and the hint line";
    EXPECT_EQ(slot.control, 1);
    EXPECT_STREQ(scenes.Current()->CurrentEvent()->Name(), "GameStartEvent");

    sunCount = 12;
    scenes.ChangeScene(2);  // a play event asking for a new play
    EXPECT_EQ(sunCount, 0);
    EXPECT_EQ(hud.widgets.size(), 3u) << "the old play's widgets are gone, the new play's are there";

    scenes.ChangeScene(1);
    EXPECT_EQ(scenes.Current()->SceneNumber(), 1);
    EXPECT_TRUE(hud.widgets.empty());
    EXPECT_EQ(slot.boy, nullptr);
    EXPECT_EQ(scenes.Current()->CurrentEvent(), nullptr);
}

}  // namespace
