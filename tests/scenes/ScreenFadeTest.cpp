#include <gtest/gtest.h>

#include "scenes/ScreenFade.h"

namespace {

int StepsUntilDone(ScreenFade& fade) {
    int steps = 0;
    while (!fade.IsDone() && steps < 1000) {
        fade.Update();
        ++steps;
    }
    return steps;
}

TEST(ScreenFade, ReachesItsTargetInTheFramesTheScenesCountOn) {
    const struct {
        float from, to, speed;
        int steps;
    } cases[] = {
        {0, 255, 2.04f, 126},  // the title's fade to black: 125 steps fall just short of 255
        {0, 255, 5.1f, 50},    {255, 0, 5.1f, 50},
        {0, 150, 6.375f, 24},  // the game-over dimming
        {40, 40, 5.1f, 0},     // already there
    };
    for (const auto& c : cases) {
        ScreenFade fade;
        fade.Start(c.from, c.to, c.speed);
        EXPECT_EQ(StepsUntilDone(fade), c.steps) << c.from << "->" << c.to << " by " << c.speed;
        EXPECT_EQ(fade.alpha, c.to) << "lands exactly on the target";
        fade.Update();
        EXPECT_EQ(fade.alpha, c.to) << "stays once there";
    }
}

TEST(ScreenFade, MovesOnlyInItsOwnDirection) {
    // A rising fade that starts above its target (and a falling one below) is done at once and stays put.
    ScreenFade rising;
    rising.Start(0, 255, 5.1f);
    rising.alpha = 300;
    rising.Update();
    EXPECT_TRUE(rising.IsDone());
    EXPECT_EQ(rising.alpha, 300);

    ScreenFade falling;
    falling.Start(255, 0, 5.1f);
    falling.alpha = -3;
    falling.Update();
    EXPECT_TRUE(falling.IsDone());
    EXPECT_EQ(falling.alpha, -3);
}

}  // namespace
