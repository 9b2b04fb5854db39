#include <gtest/gtest.h>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "scenes/StagePlayWorld.h"

namespace player_test {
namespace {

using AreaChange = BoyStage;

TEST_F(AreaChange, TheNewBoyKeepsLifeAndSkylidAndStartsAtTheEntrance) {
    GameContext& context = GameContext::Instance();
    PlayerBoy* old = Spawn(D3DXVECTOR3(5, 0, 5), PlayerBoy::SkylidClosed);
    OpenSkylid();
    old->life = 60;
    old->state |= PlayerBoy::Drenched | PlayerBoy::KnockedBack;
    old->invincibleFrames = 20;
    old->moveSpeed = 0.5f;
    old->AddCount(3);
    context.stage->nextArea = 1;
    context.stage->nextEntrance = 1;
    context.stage->changePending = true;

    StagePlayWorld world;
    world.SwitchArea();
    boy = context.player->boy;
    ASSERT_NE(boy, old);
    EXPECT_EQ(context.FindObject(ObjectId::Player), boy) << "registered; the old one went with the area";
    EXPECT_EQ(boy->life, 60);
    EXPECT_EQ(boy->state, PlayerBoy::SkylidOpen);
    EXPECT_EQ(boy->count, 3) << "the play's gathered light goes on counting";
    EXPECT_EQ(*context.sunCount, 3);
    EXPECT_EQ(boy->invincibleFrames, 0);
    EXPECT_EQ(boy->moveSpeed, 0.0f);
    const Entrance* entrance = nullptr;
    for (const auto& e : context.stage->entrances) {
        if (e->id == 1) entrance = e.get();
    }
    ASSERT_NE(entrance, nullptr) << "area 1 has an entrance 1";
    EXPECT_TRUE(boy->world == entrance->world);

    // Carried over open, the canopy folds from fully open, one rib step a frame.
    EXPECT_EQ(boy->skylid->openState, Skylid::Open);
    std::vector<int> poses;
    Run("1 press X", 11, [&](int) { poses.push_back(boy->skylid->poseFrame); });
    EXPECT_EQ(poses, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(boy->skylid->openState, Skylid::Closed);
}

}  // namespace
}  // namespace player_test
