// The light trail of a swing of the closed Skylid, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "effects/PathLight.h"

namespace player_test {
namespace {

using SwingTrail = BoyStage;

D3DXVECTOR3 Corner(const Velokit::BoardVertex& vertex) { return D3DXVECTOR3(vertex.x, vertex.y, vertex.z); }

// Each frame of the swing lays one segment from the Skylid's grip out along its shaft, 7 long,
// joined to the one before; each fades 17 a frame, so the trail holds the last 14 frames of the
// swing and is empty 14 frames after it. The Skylid keeps its trail for the next swing.
TEST_F(SwingTrail, EachSwingFrameLaysASegmentThatFadesSeventeenAFrame) {
    Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
    Run("", 2);
    PathLight* trail = boy->skylid->pathLight;
    ASSERT_TRUE(trail->segments.empty());
    std::vector<int> laid;
    int emptyFrom = 0;
    // The Skylid is moved into his fist as he is drawn: a frame's segment follows where the draw
    // before it left the Skylid.
    D3DXVECTOR3 shaft = boy->skylid->Shaft();
    D3DXVECTOR3 position = *boy->skylid->GetPosition();
    Run("1 press Z", 60, [&](int frame) {
        const auto& segments = trail->segments;
        if (!segments.empty() && segments.back().alpha == 255 - 17) {
            laid.push_back(frame);
            const auto& newest = segments.back();
            D3DXVECTOR3 grip = Corner(newest.vertices[3]);
            D3DXVECTOR3 reach = Corner(newest.vertices[2]) - grip;
            EXPECT_NEAR(D3DXVec3Length(&reach), 7.0f, 1e-3f) << "frame " << frame;
            D3DXVECTOR3 along = shaft * 7.0f - reach;
            EXPECT_LT(D3DXVec3Length(&along), 1e-3f) << "frame " << frame;
            D3DXVECTOR3 fromSkylid = grip - position;
            EXPECT_LT(D3DXVec3Length(&fromSkylid), 1e-3f) << "frame " << frame;
            if (segments.size() > 1) {
                EXPECT_EQ(Corner(newest.vertices[0]), Corner(segments[segments.size() - 2].vertices[3]));
                EXPECT_EQ(Corner(newest.vertices[1]), Corner(segments[segments.size() - 2].vertices[2]));
            }
        }
        if (laid.empty() && !segments.empty()) {
            ADD_FAILURE() << "frame " << frame << ": the first segment shows " << segments.back().alpha << ", not 238";
            laid.push_back(frame);
        }
        // Newest last, 17 fainter for each frame since it was laid, each one 17 fainter than the next.
        if (!segments.empty()) {
            EXPECT_EQ(segments.back().alpha, 255 - 17 * (frame - laid.back() + 1)) << "frame " << frame;
        }
        for (std::size_t i = 1; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i - 1].alpha, segments[i].alpha - 17) << "frame " << frame;
        }
        if (segments.empty() && emptyFrom == 0 && !laid.empty()) emptyFrom = frame;
        if (emptyFrom != 0) {
            EXPECT_TRUE(segments.empty()) << "frame " << frame;
        }
        shaft = boy->skylid->Shaft();
        position = *boy->skylid->GetPosition();
    });
    ASSERT_GE(laid.size(), 10u) << "the swing lasts";
    EXPECT_EQ(laid.front(), 1) << "the trail starts with the swing";
    EXPECT_EQ(laid.back() - laid.front() + 1, static_cast<int>(laid.size())) << "one segment in every frame of it";
    EXPECT_EQ(emptyFrom, laid.back() + 14);
    const auto& effects = GameContext::Instance().GroupFor(ObjectId::EffectGroup);
    EXPECT_NE(std::find(effects.begin(), effects.end(), trail), effects.end()) << "kept for the next swing";
}

}  // namespace
}  // namespace player_test
