/*
 * Steps the title screen's prompt and logo frame by frame and compares their public alpha,
 * visibility and position with exact values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "scenes/TitleLogo.h"
#include "scenes/TitleStartPrompt.h"

namespace {

// The first Update gives 250, so index 50 is the 51st step down and reaches 0; another 51 steps up
// reach 255 at index 101, which makes 102 frames in all.
TEST(TitleStartPrompt, PulsesDownAndUpInStepsOfFiveWithAPeriodOf102Frames) {
    TitleStartPrompt prompt;
    std::vector<int> alphas;
    for (int frame = 0; frame < 204; ++frame) {
        prompt.Update();
        alphas.push_back(prompt.alpha);
        ASSERT_TRUE(prompt.visible);
    }
    EXPECT_EQ(alphas[0], 250);
    EXPECT_EQ(alphas[50], 0);
    EXPECT_EQ(alphas[51], 5);
    EXPECT_EQ(alphas[101], 255);
    EXPECT_EQ(alphas[102], 250);
    for (int i = 0; i + 102 < 204; ++i) {
        EXPECT_EQ(alphas[i], alphas[i + 102]) << i;
        if (i > 0) {
            EXPECT_EQ(std::abs(alphas[i] - alphas[i - 1]), 5) << i;
        }
    }
}

TEST(TitleStartPrompt, FlickersWhileFadingOutOnceStarted) {
    TitleStartPrompt prompt;
    // Seven pulses bring alpha down to 220, so the 255 after Start shows that the fade begins
    // afresh.
    for (int i = 0; i < 7; ++i) prompt.Update();
    prompt.Start();
    EXPECT_EQ(prompt.alpha, 255);
    // 250 is even and hides it, 245 leaves it, 240 shows it again ...
    const struct {
        int alpha;
        bool visible;
    } expected[] = {{250, false}, {245, false}, {240, true}, {235, true}, {230, false}};
    for (const auto& e : expected) {
        prompt.Update();
        EXPECT_EQ(prompt.alpha, e.alpha);
        EXPECT_EQ(prompt.visible, e.visible) << e.alpha;
    }
    // Alpha is 230 here and needs 46 more steps to reach 0; the other 14 would expose an
    // undershoot.
    for (int i = 0; i < 60; ++i) prompt.Update();
    EXPECT_EQ(prompt.alpha, 0) << "stops at 0";
}

TEST(TitleLogo, PartsAndFadesOutIn64Frames) {
    TitleLogo logo;
    logo.x1 = 300;
    logo.x2 = 310;
    logo.y3 = 625;
    int frames = 0;
    while (logo.alpha > 0) {
        logo.Leave();
        ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(logo.x1, 300 - 64);
    EXPECT_EQ(logo.x2, 310 + 64);
    EXPECT_EQ(logo.y3, 625 + 64);
    // One call beyond the end must not push alpha below 0.
    logo.Leave();
    EXPECT_EQ(logo.alpha, 0);
}

}  // namespace
