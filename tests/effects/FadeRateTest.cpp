// The light trail and the landing ripple frame by frame: how they start, the exact rate at which
// they fade (and grow), and the frame in which they end.
#include <cmath>
#include <vector>

#include "EffectStage.h"
#include "effects/PathLight.h"
#include "effects/Ripples.h"

namespace effects_test {
namespace {

constexpr int kLivesOn = 0;

class FadeRates : public EffectStage {};

std::uint32_t White(int alpha) { return static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu; }

// Segments are laid before the trail's update, as the swing and the grains lay them in the
// frame's earlier groups. A segment laid in frame f shows 255 - 17 (g - f + 1) after frame g
// and is gone once that reaches 0, in frame f + 14.
TEST_F(FadeRates, TrailSegmentsFadeSeventeenAFrameAndTheTrailEndsOnlyWhenLetGoAndSpent) {
    const struct {
        const char* name;
        int firstLaid, lastLaid;  // frames in which a segment is laid; none when first > last
        int letGo;                // frame in whose update the owner has let go; 0: never
        int end;                  // frame after which the trail is gone, or kLivesOn
    } cases[] = {
        {"one segment, let go at once", 1, 1, 1, 15},
        {"a swing of five frames, let go with the last", 1, 5, 5, 19},
        {"let go while the segments still fade", 1, 3, 10, 17},
        {"let go long after they faded", 1, 3, 30, 30},
        {"never let go: it waits for its owner", 1, 3, 0, kLivesOn},
        {"let go before it ever got a segment", 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameContext::Instance().objects->ClearAll();
        auto* trail = Make<PathLight>();
        std::vector<int> laidIn;
        int end = kLivesOn;
        for (int frame = 1; frame <= 40 && end == kLivesOn; ++frame) {
            if (frame >= c.firstLaid && frame <= c.lastLaid) {
                D3DXVECTOR3 at(static_cast<float>(frame), 0, 0);
                trail->AddSegment(at, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, -1, 0));
                laidIn.push_back(frame);
            }
            if (frame == c.letGo) trail->finishing = true;
            Frame();
            if (!Alive(trail)) {
                end = frame;
                break;
            }
            std::vector<int> expected;
            for (int laid : laidIn) {
                int alpha = 255 - 17 * (frame - laid + 1);
                if (alpha >= 1) expected.push_back(alpha);
            }
            ASSERT_EQ(trail->segments.size(), expected.size()) << "frame " << frame;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const Velokit::PolygonBoard& segment = trail->segments[i];
                EXPECT_EQ(segment.alpha, expected[i]) << "frame " << frame << ", segment " << i;
                for (const Velokit::BoardVertex& vertex : segment.vertices) {
                    EXPECT_EQ(vertex.color, White(expected[i])) << "frame " << frame << ", segment " << i;
                }
            }
        }
        EXPECT_EQ(end, c.end);
    }
}

// A ring laid on the surface: it faces the normal from just above the point, its corners spread
// by g more each frame (g growing 0.003 a frame from 0), it fades 4 a frame, and it ends in its
// 61st frame.
TEST_F(FadeRates, ARippleSpreadsFadesAndEndsInItsSixtyFirstFrame) {
    const struct {
        const char* name;
        D3DXVECTOR3 normal;
        D3DXVECTOR3 facing;  // its z axis once laid
    } cases[] = {
        {"flat ground", {0, 1, 0}, {0, 1, 0}},
        {"a slope", {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},
        {"a wall facing -x", {-1, 0, 0}, {-1, 0, 0}},
        {"facing its own z already", {0, 0, 1}, {0, 0, 1}},
    };
    const D3DXVECTOR3 point(3, -2, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameContext::Instance().objects->ClearAll();
        auto* ripple = Make<Ripples>();
        ripple->Place(&point, &c.normal);
        EXPECT_NEAR(ripple->world(2, 0), c.facing.x, 1e-4f);
        EXPECT_NEAR(ripple->world(2, 1), c.facing.y, 1e-4f);
        EXPECT_NEAR(ripple->world(2, 2), c.facing.z, 1e-4f);
        EXPECT_EQ(ripple->world(3, 0), point.x);
        EXPECT_EQ(ripple->world(3, 1), point.y + 0.25f);
        EXPECT_EQ(ripple->world(3, 2), point.z);
        int end = kLivesOn;
        for (int frame = 1; frame <= 80; ++frame) {
            Frame();
            if (!Alive(ripple)) {
                end = frame;
                break;
            }
            int alpha = 255 - 4 * frame;
            EXPECT_EQ(ripple->board.alpha, alpha) << "frame " << frame;
            // 1 + 0.003 (0 + 1 + ... + frame - 1)
            float half = 1.0f + 0.003f * frame * (frame - 1) / 2.0f;
            const float signX[4] = {-1, 1, 1, -1};
            const float signY[4] = {1, 1, -1, -1};
            for (int i = 0; i < 4; ++i) {
                const Velokit::BoardVertex& vertex = ripple->board.vertices[i];
                EXPECT_NEAR(vertex.x, signX[i] * half, 1e-4f) << "frame " << frame << ", corner " << i;
                EXPECT_NEAR(vertex.y, signY[i] * half, 1e-4f) << "frame " << frame << ", corner " << i;
                EXPECT_EQ(vertex.color, White(alpha)) << "frame " << frame << ", corner " << i;
            }
        }
        EXPECT_EQ(end, 61);
    }
}

}  // namespace
}  // namespace effects_test
