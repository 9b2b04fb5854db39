#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScriptedKeys.h"
#include "app/GameApp.h"
#include "app/GameContext.h"
#include "player/PlayerBoy.h"

namespace {

// The whole game on a device that draws nothing, run frame by frame as the frame loop does, in
// the first stage of the real data. The tests set the boy's bits themselves.
class PlayFlow : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(DRIZZLE_DATA_DIR);
        RunOptions options;
        options.noPace = true;
        ASSERT_TRUE(GameApp::Instance().InitializeHeadless(options));
        GameContext::Instance().Initialize();
    }
    void TearDown() override {
        GameContext::Instance().Finalize();
        std::filesystem::current_path(previous);
    }
    GameContext& Context() { return GameContext::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SampleKeys(++frame);
            Context().sceneManager->Update();
            Context().objects->FlushKills();
            Context().hud->FlushDisposeList();
        }
    }
    int Scene() { return Context().sceneManager->Current()->SceneNumber(); }
    std::string Event() {
        const EventBase* event = Context().sceneManager->Current()->CurrentEvent();
        return event != nullptr ? event->Name() : "";
    }
    PlayerBoy* Boy() { return Context().player->boy; }
    // A play in free play, 50 frames after it began in frame 1.
    void StartPlay() {
        Context().sceneManager->ChangeScene(2);
        Frames(50);
        ASSERT_EQ(Event(), "NoneGameEvent");
        ASSERT_NE(Boy(), nullptr);
    }

    std::filesystem::path previous;
    int frame = 0;
};

TEST_F(PlayFlow, DeathDimsTheScreenAndEnterAfterTheDimmingReturnsToTheTitle) {
    UseKeyScript("60 press Return\n74 press Return\n76 press Return\n");
    StartPlay();
    Boy()->state |= PlayerBoy::Dead;
    Frames(1);  // frame 51
    EXPECT_EQ(Event(), "GameOverEvent");
    EXPECT_EQ(Context().player->control, 0);
    Frames(23);  // Enter in 60 and 74 fall in the dimming's first 24 frames
    EXPECT_EQ(Event(), "GameOverEvent");
    Frames(50);  // Enter in 76 starts the 50 frames of the blackout
    EXPECT_EQ(Scene(), 2);
    Frames(1);
    EXPECT_EQ(Scene(), 1) << "back on the title in frame 125";
    EXPECT_TRUE(Context().hud->widgets.empty());
    EXPECT_EQ(Context().FindObject(ObjectId::Player), nullptr);
}

TEST_F(PlayFlow, TheGoalFadesToWhiteAndAsksForTheResult) {
    StartPlay();
    Boy()->state |= PlayerBoy::AtGoal;
    Frames(1);
    EXPECT_EQ(Event(), "GameClearEvent");
    EXPECT_EQ(Context().player->control, 0);
    Frames(49);
    EXPECT_EQ(Scene(), 2);
    Frames(1);
    EXPECT_EQ(Scene(), 3);
    Frames(1);
    EXPECT_EQ(Scene(), 1) << "the result scene's stand-in goes back to the title";
}

TEST_F(PlayFlow, DeathOnAnAreaChangerGivesWayToTheAreaChangeWhichKeepsLifeAndLight) {
    StartPlay();
    const AreaChanger& changer = *Context().stage->changers.front();
    int destination = changer.destinationArea;
    D3DXMATRIX placed = Boy()->world;
    placed._41 = changer.world._41;
    placed._42 = changer.world._42;
    placed._43 = changer.world._43;
    Boy()->world = placed;
    Boy()->life = 40;
    Boy()->AddCount(2);
    Boy()->state |= PlayerBoy::Dead;
    Frames(1);
    ASSERT_EQ(Event(), "ChangeAreaEvent");
    Frames(100);
    EXPECT_EQ(Event(), "NoneGameEvent");
    EXPECT_EQ(Context().stage->CurrentArea(), destination);
    EXPECT_EQ(Boy()->life, 40);
    EXPECT_EQ(Boy()->state & PlayerBoy::Dead, 0u);
    Boy()->AddCount(1);
    EXPECT_EQ(*Context().sunCount, 3) << "light gathered in every area of the play counts";
}

}  // namespace
