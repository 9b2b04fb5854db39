/*
 * Exercises the world objects' sphere overlap tests, the default results of their virtual
 * operations, the state their base constructors leave, and how a character turns toward a
 * direction. Ball and Walker only make the abstract bases concrete. Each object comes from
 * CreateZeroFilled, which the tests rely on to zero the memory before the constructor runs, and is
 * deleted by the test that made it. Positions are read from the translation row of the world
 * matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/ZeroFilled.h"
#include "world/CharacterBase.h"
#include "world/DamageBase.h"
#include "world/EffectBase.h"
#include "world/ItemBase.h"
#include "world/ObstacleBase.h"

namespace {

class Ball : public ObjectBase {
public:
    // Writes only the translation row of world, the part that GetPosition exposes.
    Ball(float r, D3DXVECTOR3 at) {
        radius = r;
        world._41 = at.x;
        world._42 = at.y;
        world._43 = at.z;
    }
    void Update() override {}
    void Draw() override {}
};

class Walker : public CharacterBase {
public:
    // No constructor writes this field, so it reads 0 only if the memory was zeroed first.
    std::uint32_t untouched;
};

D3DXMATRIX At(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

TEST(ObjectBaseTest, SphereTestsCountTouchingAndNegativeRadii) {
    struct Case {
        float radiusA;
        D3DXVECTOR3 a;
        float radiusB;
        D3DXVECTOR3 b;
        bool overlap;
    };
    // Contact is inclusive: radii 1 and 1 meet at distance 2 but not at 2.001, and (0, 1.4, 1.4)
    // is about 1.98 away. A negative radius on either side matches at any distance, even 1e6.
    const Case cases[] = {
        {1, {0, 0, 0}, 1, {2, 0, 0}, true},        // touching
        {1, {0, 0, 0}, 1, {2.001f, 0, 0}, false},
        {1, {0, 0, 0}, 1, {0, 1.4f, 1.4f}, true},  // all axes count
        {-1, {0, 0, 0}, 0, {1e6f, 0, 0}, true},
        {0, {0, 0, 0}, -1, {0, -1e6f, 0}, true},
        {0, {3, 4, 5}, 0, {3, 4, 5}, true},
        {0, {3, 4, 5}, 0, {3, 4, 5.01f}, false},
    };
    for (const Case& c : cases) {
        Ball* a = CreateZeroFilled<Ball>(c.radiusA, c.a);
        Ball* b = CreateZeroFilled<Ball>(c.radiusB, c.b);
        D3DXMATRIX placeOfB = At(c.b.x, c.b.y, c.b.z);
        // Its own position is 9e5 away on each axis, so a near match can come only from placeOfB.
        Ball* far = CreateZeroFilled<Ball>(c.radiusB, D3DXVECTOR3(9e5f, 9e5f, 9e5f));
        EXPECT_EQ(a->Overlaps(b), c.overlap);
        EXPECT_EQ(b->Overlaps(a), c.overlap);
        EXPECT_EQ(a->OverlapsSphere(c.radiusB, &c.b), c.overlap);
        EXPECT_EQ(a->OverlapsPoint(&c.b, c.radiusB), c.overlap);
        // A far-away object's sphere moved to b's place meets a as b would.
        EXPECT_EQ(far->OverlapsAt(a, &placeOfB), c.overlap);
        delete a;
        delete b;
        delete far;
    }
}

TEST(ObjectBaseTest, DefaultsOfTheVirtualOperations) {
    Ball* ball = CreateZeroFilled<Ball>(1.0f, D3DXVECTOR3(1, 2, 3));
    Walker* walker = CreateZeroFilled<Walker>();
    D3DXVECTOR3 origin, direction(0, 0, 1);
    float distance = 0;
    D3DXMATRIX place = At(0, 0, 0);
    EXPECT_FALSE(ball->RayTest(&origin, &direction, &distance));
    // The defaults differ: RayTest reports a miss, the placed and from variants report a hit, and
    // a character's RayTestFrom reports a miss.
    EXPECT_TRUE(ball->RayTestPlaced(&place, 0, &direction, &distance));
    EXPECT_TRUE(ball->RayTestFrom(&place, &direction, &distance));
    EXPECT_FALSE(walker->RayTestFrom(&place, &direction, &distance));
    EXPECT_FALSE(ball->Collide(&origin, 100, &direction, &distance));
    EXPECT_EQ(direction, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(*ball->GetPosition(), D3DXVECTOR3(1, 2, 3));
    // GetPosition points into world, so writing y through it changes _42 and moves the object.
    ball->GetPosition()->y = 7;
    EXPECT_EQ(ball->world._42, 7);
    ball->AddCount(2);
    ball->AddCount(3);
    EXPECT_EQ(ball->count, 5);
    delete ball;
    delete walker;
}

TEST(ObjectBaseTest, BaseConstructorsSetTheirGroupBitOverAZeroFill) {
    // Dirty the memory the next objects are likely to get, so a missing zero fill shows.
    for (int i = 0; i < 4; ++i) {
        void* dirty = ::operator new(sizeof(Walker));
        // Without the zero fill, untouched would read 0xABABABAB.
        std::memset(dirty, 0xAB, sizeof(Walker));
        ::operator delete(dirty);
        Walker* walker = CreateZeroFilled<Walker>();
        EXPECT_EQ(walker->id, 0x800000u);
        EXPECT_EQ(walker->state, 0u);
        EXPECT_EQ(walker->untouched, 0u);
        EXPECT_EQ(walker->life, 0);
        EXPECT_TRUE(D3DXMatrixIsIdentity(&walker->world));
        delete walker;
    }
    struct Damage : DamageBase { void Update() override {} void Draw() override {} };
    struct Item : ItemBase { void Update() override {} void Draw() override {} };
    struct Obstacle : ObstacleBase { void Update() override {} void Draw() override {} };
    struct Effect : EffectBase { void Update() override {} void Draw() override {} };
    ObjectBase* objects[] = {CreateZeroFilled<Damage>(), CreateZeroFilled<Item>(), CreateZeroFilled<Obstacle>(),
                             CreateZeroFilled<Effect>()};
    // Same order as objects: damage, item, obstacle, effect. Each base sets one bit of its own.
    const std::uint32_t ids[] = {0x100000, 0x1000000, 0x400000, 0x200000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(objects[i]->id, ids[i]);
        delete objects[i];
    }
}

// Heading about Y, taken from the row that holds the turned +Z axis: facing +Z gives 0 and facing
// +X gives 90.
float FacingDegrees(const D3DXMATRIX& world) {
    return std::atan2(world._31, world._33) * 57.29578f;
}

TEST(CharacterBaseTest, TurnTowardTurnsAtMostTheStepAboutItsOwnAxis) {
    struct Case {
        float startDegrees;
        D3DXVECTOR3 direction;
        float maxDegrees;
        float expectedDegrees;
    };
    // The turn takes the short way and stops at the limit: from 90 toward 0, a limit of 30 gives
    // 60 and a limit of 180 arrives at 0.
    const Case cases[] = {
        {0, {0, 0, 1}, 10, 0},         // already facing
        {0, {0.001f, 0, 1}, 10, 0},    // within a tenth of a degree
        {0, {0, 0, -1}, 10, -10},      // straight behind
        {0, {1, 0, 0}, 10, 10},        // to the right
        {0, {-1, 5, 0}, 10, -10},      // to the left; height is ignored
        {0, {1, 0, 1}, 180, 45},       // at once
        {90, {0, 0, 1}, 30, 60},
        {90, {0, 0, 1}, 180, 0},
        {30, {0, -4, 0}, 10, 30},      // straight below: nothing to turn toward
    };
    for (const Case& c : cases) {
        Walker* walker = CreateZeroFilled<Walker>();
        // This overwrites the whole matrix, so the position must be set after it.
        D3DXMatrixRotationY(&walker->world, c.startDegrees * 0.017453f);
        walker->world._41 = 5;
        walker->world._42 = 6;
        walker->world._43 = 7;
        // TurnToward flattens and normalizes its argument in place, so it gets a copy of the table
        // entry.
        D3DXVECTOR3 direction = c.direction;
        walker->TurnToward(&direction, c.maxDegrees);
        EXPECT_NEAR(FacingDegrees(walker->world), c.expectedDegrees, 0.01f) << c.startDegrees << " max " << c.maxDegrees;
        EXPECT_EQ(*walker->GetPosition(), D3DXVECTOR3(5, 6, 7));
        EXPECT_EQ(direction.y, 0);
        // A purely vertical direction flattens to zero length, so it has no unit length to check.
        if (c.direction.x != 0 || c.direction.z != 0) {
            EXPECT_NEAR(D3DXVec3Length(&direction), 1.0f, 1e-6f);
        }
        EXPECT_NEAR(walker->world._22, 1.0f, 1e-6f);
        delete walker;
    }
}

}  // namespace
