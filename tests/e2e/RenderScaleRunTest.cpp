// The play with its 3-D scene drawn at half size: the capture is the whole picture, the HUD on
// it as sharp as at full size, the scene the same scene, only softer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"
#include "RunFixture.h"

namespace {

struct Box {
    int left, top, right, bottom;
};

// The share of the box's pixels that differ between the two pictures by more than `by`.
double Differing(const e2e::Picture& a, const e2e::Picture& b, Box box, int by) {
    int differing = 0;
    int total = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            std::vector<int> ca = a.At(x, y);
            std::vector<int> cb = b.At(x, y);
            int d = std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2]);
            differing += d > by ? 1 : 0;
            ++total;
        }
    }
    return static_cast<double>(differing) / total;
}

class RenderScaleRun : public e2e::RunFixture {};

TEST_F(RenderScaleRun, AtHalfScaleTheSceneIsSofterAndTheHudAsSharpAsAtFullSize) {
    const std::string script = "10 press Return\n200-260 hold Up\n";
    constexpr int kFrame = 300;
    const std::string full = dir + "/full.png";
    const std::string half = dir + "/half.png";
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, {}, kFrame, &log, {"--capture", std::to_string(kFrame) + ":" + full}), 0)
        << log;
    ASSERT_EQ(e2e::RunScript(dir, script, {kFrame}, kFrame, &log,
                             {"--render-scale", "0.5", "--capture", std::to_string(kFrame) + ":" + half}),
              0)
        << log;
    ASSERT_NE(State(kFrame).find("\"event\":\"NoneGameEvent\""), std::string::npos) << State(kFrame);
    e2e::Picture a;
    e2e::Picture b;
    ASSERT_TRUE(e2e::LoadPicture(full, a));
    ASSERT_TRUE(e2e::LoadPicture(half, b));
    EXPECT_EQ(b.width, 1280);
    EXPECT_EQ(b.height, 720);

    // The life bar's gauge, drawn over the scene at full size: pixel for pixel the same.
    EXPECT_EQ(Differing(a, b, Box{30, 656, 310, 678}, 0), 0.0);
    // So are the counter's digit and the sun beside it where they are opaque; only their soft
    // rims show the scene through.
    int opaque = 0;
    int same = 0;
    for (int y = 628; y < 710; ++y) {
        for (int x = 995; x < 1140; ++x) {
            std::vector<int> c = a.At(x, y);
            if (c[0] < 240 || c[1] < 150) continue;
            ++opaque;
            same += c == b.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(opaque, 300);
    EXPECT_GT(same, opaque * 95 / 100) << same << " of " << opaque;
    // The scene: the same picture on the whole (means of each quarter close), but softer, so
    // that many of its pixels differ a little.
    Box scene{0, 0, 1280, 620};
    double soft = Differing(a, b, scene, 24);
    std::printf("scene pixels that differ: %.3f\n", soft);
    EXPECT_GT(soft, 0.05);
    for (Box quarter : {Box{0, 0, 640, 310}, Box{640, 0, 1280, 310}, Box{0, 310, 640, 620}, Box{640, 310, 1280, 620}}) {
        double fullMean = e2e::MeanBrightness(full, quarter.left, quarter.top, quarter.right, quarter.bottom);
        double halfMean = e2e::MeanBrightness(half, quarter.left, quarter.top, quarter.right, quarter.bottom);
        EXPECT_NEAR(halfMean, fullMean, 6) << quarter.left << "," << quarter.top;
    }
}

}  // namespace
