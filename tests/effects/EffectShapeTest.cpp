// Where the effects' boards are and which way they go: the corners each one lays, the way it
// flies, grows or turns, frame by frame from its start.
#include <algorithm>
#include <cmath>
#include <vector>

#include "EffectStage.h"
#include "effects/Disperse.h"
#include "effects/PathLight.h"
#include "effects/RoundShadow.h"
#include "effects/SplashRainEffect.h"
#include "effects/StrikeGrain.h"
#include "effects/StrikeLight.h"
#include "effects/StrikeWave.h"
#include "effects/SunGrain.h"
#include "effects/ThunderLight.h"

namespace effects_test {
namespace {

class Shapes : public EffectStage {};

const D3DXVECTOR3 kPoint(3, 4, 5);

D3DXVECTOR3 Corner(const Velokit::PolygonBoard& board, int i) {
    const Velokit::BoardVertex& v = board.vertices[i];
    return D3DXVECTOR3(v.x, v.y, v.z);
}

D3DXVECTOR3 Position(const ObjectBase& effect) { return D3DXVECTOR3(effect.world._41, effect.world._42, effect.world._43); }

float Length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

// Within a thousandth of where it should be.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what, int frame) {
    D3DXVECTOR3 off = actual - expected;
    EXPECT_LT(Length(off), 1e-3f) << what << " in frame " << frame << ": (" << actual.x << ", " << actual.y << ", "
                                  << actual.z << ") instead of (" << expected.x << ", " << expected.y << ", "
                                  << expected.z << ")";
}

// Each corner of a square of half-size half about the middle, in the board's corner order.
void ExpectSquare(const Velokit::PolygonBoard& board, const D3DXVECTOR3& middle, float half, const char* what,
                  int frame) {
    const float signX[4] = {-1, 1, 1, -1};
    const float signY[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(Corner(board, i), middle + D3DXVECTOR3(signX[i] * half, signY[i] * half, 0), what, frame);
    }
}

// A rain grain is a 0.3 square about its own offset, thrown up from anywhere within 5 of the
// cut across and in depth, drifting by at most 0.75 a frame.
TEST_F(Shapes, RainGrainsAreSmallSquaresThrownFromAllRoundTheCut) {
    auto* splash = Make<SplashRainEffect>();
    float widest = 0;
    float deepest = 0;
    float fastest = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        splash->Emit(kPoint, 1.0f);
        for (const SplashRainEffect::Grain& grain : splash->grains) {
            if (grain.dead || grain.age != 0) continue;
            // Just thrown.
            EXPECT_EQ(grain.offset.y, 0.0f);
            EXPECT_EQ(grain.velocity.y, 0.0f);
            widest = std::max(widest, std::fabs(grain.offset.x));
            deepest = std::max(deepest, std::fabs(grain.offset.z));
            fastest = std::max({fastest, std::fabs(grain.velocity.x), std::fabs(grain.velocity.z)});
        }
        Frame();
        const SplashRainEffect::Grain* last = nullptr;
        for (const SplashRainEffect::Grain& grain : splash->grains) {
            if (!grain.dead) last = &grain;
        }
        if (last != nullptr) {
            // The board holds the corners of the last grain it drew.
            ExpectSquare(splash->board, last->offset, 0.15f, "the grain's square", frame);
        }
    }
    EXPECT_LE(widest, 5.0f);
    EXPECT_GT(widest, 4.0f);
    EXPECT_LE(deepest, 5.0f);
    EXPECT_GT(deepest, 4.0f);
    EXPECT_LE(fastest, 0.75f);
    EXPECT_GT(fastest, 0.6f);
}

// A strike's ray: root at its place, tip shooting out along its direction, its two sides a
// steady width across it and level, the whole ray flying out the same way.
TEST_F(Shapes, AStrikeRayShootsOutAlongItsDirection) {
    for (int ray = 0; ray < 5; ++ray) {
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        auto* light = Make<StrikeLight>();
        light->Start(kPoint);
        D3DXVECTOR3 d = light->direction * 2;
        ASSERT_NEAR(Length(d), 1, 1e-4f);
        const D3DXVECTOR3 across(-d.z, 0, d.x);
        float tip = 0;
        float flown = 0;
        for (int frame = 0; frame <= 12; ++frame) {
            if (frame > 0) Frame();
            ExpectNear(Corner(light->board, 2), D3DXVECTOR3(0, 0, 0), "the root", frame);
            D3DXVECTOR3 out = Corner(light->board, 0);
            D3DXVECTOR3 middle = (Corner(light->board, 1) + Corner(light->board, 3)) * 0.5f;
            ExpectNear(Corner(light->board, 1) - middle, across, "one side", frame);
            ExpectNear(Corner(light->board, 3) - middle, -across, "the other side", frame);
            D3DXVECTOR3 away = Position(*light) - kPoint;
            for (const D3DXVECTOR3* along : {&out, &middle, &away}) {
                D3DXVECTOR3 sideways;
                D3DXVec3Cross(&sideways, along, &d);
                EXPECT_LT(Length(sideways), 1e-3f) << "along the ray in frame " << frame;
                EXPECT_GE(D3DXVec3Dot(along, &d), 0.0f) << "outwards in frame " << frame;
            }
            if (frame > 0) {
                EXPECT_GT(Length(out), tip) << "the tip runs on in frame " << frame;
                EXPECT_GT(Length(away), flown) << "the ray flies on in frame " << frame;
            }
            // The tip runs two and a half times as fast as the sides.
            EXPECT_NEAR(Length(out), 2.5f * Length(middle), 1e-3f) << "frame " << frame;
            tip = Length(out);
            flown = Length(away);
        }
        GameContext::Instance().objects->ClearAll();
    }
}

// The strike's ring starts a tenth across and spreads by 1.5 x 0.85, 1.5 x 0.85^2, ... a frame;
// its grains are 0.3 squares flying out every way from within 0.3 of the hit, each frame 0.875
// as far as the last.
TEST_F(Shapes, AStrikeRingSpreadsEverSlowerAndItsGrainsFlyOutEveryWay) {
    auto* wave = Make<StrikeWave>();
    wave->Start(kPoint);
    auto* grains = Make<StrikeGrain>();
    grains->Start(kPoint);
    ExpectSquare(grains->board, D3DXVECTOR3(0, 0, 0), 0.3f, "a grain's square", 0);
    StrikeGrain::Grain start[StrikeGrain::kGrainCount];
    int steep = 0;
    for (int i = 0; i < StrikeGrain::kGrainCount; ++i) {
        start[i] = grains->grains[i];
        for (float axis : {start[i].offset.x, start[i].offset.y, start[i].offset.z}) EXPECT_LE(std::fabs(axis), 0.3f);
        EXPECT_NEAR(Length(start[i].direction), 1, 1e-4f);
        steep += std::fabs(start[i].direction.y) > 0.5f ? 1 : 0;
    }
    EXPECT_GT(steep, 2) << "up and down too, not only level";
    float half = 0.1f;
    float step = 1.5f;
    float travel = 0;
    float pace = 1.5f;
    for (int frame = 0; frame <= 20; ++frame) {
        if (frame > 0) {
            Frame();
            step *= 0.85f;
            half += step;
            travel += pace;
            pace *= 0.875f;
        }
        ExpectSquare(wave->board, D3DXVECTOR3(0, 0, 0), half, "the ring", frame);
        for (int i = 0; i < StrikeGrain::kGrainCount; ++i) {
            ExpectNear(grains->grains[i].offset, start[i].offset + start[i].direction * travel, "a grain", frame);
        }
    }
}

// A puff is a square of its own size, starting within 0.2 of its point and drifting along its
// direction, faster the bigger it is.
TEST_F(Shapes, APuffIsASquareOfItsSizeDriftingFromNearItsPoint) {
    for (float size : {1.0f, 3.0f, 10.0f}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        auto* puff = Make<Disperse>();
        puff->Start(size, kPoint);
        ExpectSquare(puff->board, D3DXVECTOR3(0, 0, 0), size, "the puff", 0);
        D3DXVECTOR3 from = Position(*puff);
        D3DXVECTOR3 near = from - kPoint;
        for (float axis : {near.x, near.y, near.z}) EXPECT_LE(std::fabs(axis), 0.2f);
        // Fading in, it keeps its first speed.
        for (int frame = 1; frame <= 5; ++frame) {
            Frame();
            ExpectNear(Position(*puff), from + puff->direction * (size * 0.15f * frame), "the puff", frame);
        }
        GameContext::Instance().objects->ClearAll();
    }
}

// A cloud's shadow lies flat on whatever ground the cloud passes over, turning from one slope
// to the next.
TEST_F(Shapes, AShadowTurnsWithTheGroundUnderItsMovingCloud) {
    auto* shadow = Make<RoundShadow>();
    auto unit = [](D3DXVECTOR3 v) {
        D3DXVec3Normalize(&v, &v);
        return v;
    };
    const D3DXVECTOR3 grounds[] = {
        {0, 1, 0}, unit({0, 0.8f, 0.6f}), unit({0.6f, 0.8f, 0}), {0, 1, 0}, unit({-0.3f, 0.9f, -0.3f}), unit({0.5f, 0.7f, 0.5f}),
    };
    int frame = 0;
    for (const D3DXVECTOR3& ground : grounds) {
        ++frame;
        D3DXVECTOR3 cloud(10.0f * frame, 40, -5);
        shadow->Place(cloud, ground, 20);
        const D3DXMATRIX& w = shadow->world;
        ExpectNear(D3DXVECTOR3(w._31, w._32, w._33), ground, "its face", frame);
        D3DXVECTOR3 x(w._11, w._12, w._13);
        D3DXVECTOR3 y(w._21, w._22, w._23);
        EXPECT_NEAR(Length(x), 1, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(Length(y), 1, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(D3DXVec3Dot(&x, &y), 0, 1e-3f) << "frame " << frame;
        ExpectNear(Position(*shadow), cloud - D3DXVECTOR3(0, 20 - 0.15f, 0), "its place", frame);
    }
}

// A trail is one ribbon: its first segment spans the two sides, each next one runs from the
// last one's far edge to the two new sides.
TEST_F(Shapes, ATrailSegmentRunsFromTheLastOnesEndToTheNewSides) {
    auto* trail = Make<PathLight>();
    const D3DXVECTOR3 points[] = {{0, 0, 0}, {2, 1, 0}, {4, 1, 3}, {5, -2, 4}};
    const D3DXVECTOR3 side(0, 1, 0);
    const D3DXVECTOR3 other(0, -2, 1);
    for (int i = 0; i < 4; ++i) {
        trail->AddSegment(points[i], side, other);
        const Velokit::PolygonBoard& segment = trail->segments.back();
        D3DXVECTOR3 a = points[i] + side;
        D3DXVECTOR3 b = points[i] + other;
        ExpectNear(Corner(segment, 0), i == 0 ? a : points[i - 1] + side, "corner 0", i);
        ExpectNear(Corner(segment, 1), i == 0 ? b : points[i - 1] + other, "corner 1", i);
        ExpectNear(Corner(segment, 2), b, "corner 2", i);
        ExpectNear(Corner(segment, 3), a, "corner 3", i);
    }
}

// A bolt starts as a sliver around its offset, its tip's two corners grow together half a unit
// a frame along its heading, and each bend starts where the last piece ends.
TEST_F(Shapes, AThunderBoltGrowsFromItsTipAndBendsWithoutABreak) {
    auto* bolt = Make<ThunderLight>();
    const D3DXVECTOR3 offset(1, -2, 0.5f);
    bolt->Start(kPoint, offset);
    bolt->driftDirection = D3DXVECTOR3(0.6f, 0, 0.8f);
    bolt->driftSpeed = 0.25f;
    ASSERT_EQ(bolt->segments.size(), 1u);
    const Velokit::PolygonBoard& first = bolt->segments.front();
    D3DXVECTOR3 d = Corner(first, 0) - offset;
    EXPECT_NEAR(Length(d), 0.3f, 1e-4f);
    ExpectNear(Corner(first, 3), offset + d, "the first piece's corner 3", 0);
    ExpectNear(Corner(first, 1), offset - d, "the first piece's corner 1", 0);
    ExpectNear(Corner(first, 2), offset - d, "the first piece's corner 2", 0);
    int bends = 0;
    for (int frame = 1; bolt->life > 1; ++frame) {
        std::vector<Velokit::PolygonBoard> before(bolt->segments.begin(), bolt->segments.end());
        D3DXVECTOR3 was = Position(*bolt);
        Frame();
        ExpectNear(Position(*bolt), was + bolt->driftDirection * 0.25f, "its place", frame);
        const Velokit::PolygonBoard& tip = bolt->segments.back();
        D3DXVECTOR3 from2 = Corner(before.back(), 2);
        D3DXVECTOR3 from3 = Corner(before.back(), 3);
        if (bolt->segments.size() > before.size()) {
            ++bends;
            ExpectNear(Corner(tip, 0), from3, "a bend's corner 0", frame);
            ExpectNear(Corner(tip, 1), from2, "a bend's corner 1", frame);
        } else {
            ExpectNear(Corner(tip, 0), Corner(before.back(), 0), "the tip's corner 0", frame);
            ExpectNear(Corner(tip, 1), Corner(before.back(), 1), "the tip's corner 1", frame);
        }
        ExpectNear(Corner(tip, 2) - from2, bolt->heading * 0.5f, "corner 2's growth", frame);
        ExpectNear(Corner(tip, 3) - from3, bolt->heading * 0.5f, "corner 3's growth", frame);
    }
    EXPECT_GT(bends, 1);
}

// Sparkles appear a unit below their point, set off up and outwards at 45 degrees and turn
// toward straight up as they go (all the way by a hundred frames, longer than one lives).
TEST_F(Shapes, SparklesRiseFromUnderTheirPointTurningTowardStraightUp) {
    auto* sparkles = Make<SunGrain>();
    sparkles->Start(0.0f, kPoint, 1, 500);
    Frame();
    ASSERT_EQ(sparkles->grains.size(), 1u);
    const SunGrain::Grain& grain = sparkles->grains[0];
    const D3DXVECTOR3 below = kPoint - D3DXVECTOR3(0, 1, 0);
    ExpectNear(grain.position - grain.direction * 0.25f, below, "where it appeared", 1);
    EXPECT_EQ(grain.startDirection.y, 1.0f);
    EXPECT_NEAR(Length(D3DXVECTOR3(grain.startDirection.x, 0, grain.startDirection.z)), 1, 1e-4f) << "45 degrees up";
    float rise = grain.direction.y;
    EXPECT_GT(rise, 0.7f);
    for (int frame = 2; frame <= 60; ++frame) {
        D3DXVECTOR3 was = grain.position;
        Frame();
        ExpectNear(grain.position, was + grain.direction * 0.25f, "the sparkle", frame);
        EXPECT_GT(grain.direction.y, rise) << "turning up in frame " << frame;
        rise = grain.direction.y;
    }
    EXPECT_GT(rise, 0.9f) << "nearly straight up after sixty frames";
}

}  // namespace
}  // namespace effects_test
