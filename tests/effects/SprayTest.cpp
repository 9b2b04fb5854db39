// The water ball's spray: which way its drops fly when it trails, when it breaks against
// something and when it breaks with nothing to break against, and how a drop moves.
#include <algorithm>
#include <cmath>

#include "EffectStage.h"
#include "effects/SplashWaterEffect.h"

namespace effects_test {
namespace {

class Spray : public EffectStage {};

const D3DXVECTOR3 kAt(3, 40, -7);

D3DXVECTOR3 Unit(D3DXVECTOR3 v) {
    D3DXVec3Normalize(&v, &v);
    return v;
}

// The mean velocity of the live drops.
D3DXVECTOR3 MeanVelocity(const SplashWaterEffect& spray) {
    D3DXVECTOR3 sum(0, 0, 0);
    int live = 0;
    for (const SplashWaterEffect::Drop& drop : spray.drops) {
        if (drop.dead) continue;
        sum += drop.velocity;
        ++live;
    }
    return live == 0 ? sum : sum / static_cast<float>(live);
}

// A ball that hits something bursts against its flight (the boy) or against the way from it to
// what stopped it (the canopy): every drop flies back off that, none on through it.
TEST_F(Spray, ABurstAgainstSomethingThrowsEveryDropBackOffIt) {
    const struct {
        const char* name;
        D3DXVECTOR3 against;
        D3DXVECTOR3 back;  // where the drops go on the whole
    } cases[] = {
        {"flying +z into the boy", {0, 0, 1}, {0, 0, -1}},
        {"flying -x into the boy", {-1, 0, 0}, {1, 0, 0}},
        {"flying down and across", Unit({0.6f, -0.8f, 0}), Unit({-0.6f, 0.8f, 0})},
        {"falling onto the canopy held over him", {0, -1, 0}, {0, 1, 0}},
        {"rising into the canopy held out ahead", {0, 1, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameContext::Instance().objects->ClearAll();
        auto* spray = Make<SplashWaterEffect>();
        spray->BurstAgainst(kAt, c.against);
        EXPECT_TRUE(spray->bursting);
        int through = 0;
        for (const SplashWaterEffect::Drop& drop : spray->drops) {
            ASSERT_FALSE(drop.dead);
            EXPECT_NEAR(D3DXVec3Length(&drop.velocity), 1.5f, 1e-4f);
            through += D3DXVec3Dot(&drop.velocity, &c.against) > 1e-4f ? 1 : 0;
            EXPECT_EQ(drop.fall, -2.0f);
            EXPECT_EQ(drop.age, 0);
            EXPECT_EQ(drop.position.y, kAt.y);
            EXPECT_LE(std::fabs(drop.position.x - kAt.x), 5.0f) << "from a tight spot";
            EXPECT_LE(std::fabs(drop.position.z - kAt.z), 5.0f) << "from a tight spot";
        }
        EXPECT_EQ(through, 0) << "drops that fly on through";
        D3DXVECTOR3 mean = MeanVelocity(*spray);
        EXPECT_GT(D3DXVec3Dot(&mean, &c.back), 0.6f) << "thrown back together";
    }
}

// Broken by distance, by the ground or by an obstacle, the ball's drops fly out level all round
// from a wider spot.
TEST_F(Spray, ABurstWithNothingToBurstAgainstThrowsTheDropsLevelAllRound) {
    auto* spray = Make<SplashWaterEffect>();
    spray->Burst(kAt);
    EXPECT_TRUE(spray->bursting);
    int wide = 0;
    int east = 0;
    int north = 0;
    for (const SplashWaterEffect::Drop& drop : spray->drops) {
        ASSERT_FALSE(drop.dead);
        EXPECT_EQ(drop.velocity.y, 0.0f);
        EXPECT_NEAR(D3DXVec3Length(&drop.velocity), 1.5f, 1e-4f);
        EXPECT_EQ(drop.fall, -2.0f);
        EXPECT_EQ(drop.position.y, kAt.y);
        EXPECT_LE(std::fabs(drop.position.x - kAt.x), 10.0f);
        EXPECT_LE(std::fabs(drop.position.z - kAt.z), 10.0f);
        wide += std::fabs(drop.position.x - kAt.x) > 5 || std::fabs(drop.position.z - kAt.z) > 5 ? 1 : 0;
        east += drop.velocity.x > 0 ? 1 : 0;
        north += drop.velocity.z > 0 ? 1 : 0;
    }
    EXPECT_GT(wide, 5) << "a wider spot than a burst against something";
    for (int side : {east, north}) {
        EXPECT_GT(side, 1) << "every way";
        EXPECT_LT(side, 19) << "every way";
    }
}

// While the ball flies it leaves one drop a frame, thrown along the direction it is given (the
// ball gives the way back along its flight), from the last free drop to the first.
TEST_F(Spray, ATrailDropFliesAlongItsDirectionOneAFrameUntilAllAreUp) {
    const D3DXVECTOR3 directions[] = {{0, 0, -1}, {1, 0, 0}, Unit({0, 0.6f, 0.8f}), {0, -1, 0}};
    for (const D3DXVECTOR3& direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.x << "," << direction.y << "," << direction.z);
        GameContext::Instance().objects->ClearAll();
        auto* spray = Make<SplashWaterEffect>();
        for (int i = SplashWaterEffect::kDropCount - 1; i >= 0; --i) {
            spray->EmitTrail(kAt, direction);
            const SplashWaterEffect::Drop& drop = spray->drops[i];
            ASSERT_FALSE(drop.dead) << "drop " << i;
            if (i > 0) {
                EXPECT_TRUE(spray->drops[i - 1].dead) << "one drop a call";
            }
            EXPECT_NEAR(D3DXVec3Length(&drop.velocity), 2.0f, 1e-4f);
            ASSERT_GE(D3DXVec3Dot(&drop.velocity, &direction), -1e-4f) << "drop " << i << " thrown the other way";
            EXPECT_EQ(drop.fall, -1.5f);
            EXPECT_EQ(drop.position.y, kAt.y);
            EXPECT_LE(std::fabs(drop.position.x - kAt.x), 5.0f);
            EXPECT_LE(std::fabs(drop.position.z - kAt.z), 3.0f);
        }
        D3DXVECTOR3 mean = MeanVelocity(*spray);
        EXPECT_GT(D3DXVec3Dot(&mean, &direction), 1.0f) << "the trail follows its direction";
        SplashWaterEffect::Drop before = spray->drops[0];
        spray->EmitTrail(kAt + D3DXVECTOR3(50, 0, 0), direction);
        EXPECT_EQ(spray->drops[0].position, before.position) << "all twenty up: nothing new";
        EXPECT_FALSE(spray->bursting) << "a trail never ends the spray";
    }
}

// Each frame a drop moves by its velocity and rises by minus its fall, which grows 0.15 a frame:
// it arcs up and comes down, and after twenty frames of that it is gone.
TEST_F(Spray, ADropArcsUpAndDownForTwentyFramesThenDies) {
    auto* spray = Make<SplashWaterEffect>();
    spray->BurstAgainst(kAt, D3DXVECTOR3(1, 0, 0));
    const SplashWaterEffect::Drop start = spray->drops[7];
    float y = start.position.y;
    float fall = start.fall;
    float highest = y;
    for (int frame = 1; frame <= 20; ++frame) {
        spray->Update();
        const SplashWaterEffect::Drop& drop = spray->drops[7];
        ASSERT_FALSE(drop.dead) << "frame " << frame;
        y -= fall;
        fall += 0.15f;
        highest = std::max(highest, y);
        EXPECT_NEAR(drop.position.x, start.position.x + start.velocity.x * frame, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(drop.position.z, start.position.z + start.velocity.z * frame, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(drop.position.y, y, 1e-3f) << "frame " << frame;
        EXPECT_EQ(drop.age, frame);
    }
    EXPECT_GT(highest, start.position.y + 10) << "it rose";
    EXPECT_LT(y, highest) << "and came down again";
    const D3DXVECTOR3 last = spray->drops[7].position;
    spray->Update();
    EXPECT_TRUE(spray->drops[7].dead) << "gone in its 21st frame";
    EXPECT_EQ(spray->drops[7].position, last) << "without a last step";
}

}  // namespace
}  // namespace effects_test
