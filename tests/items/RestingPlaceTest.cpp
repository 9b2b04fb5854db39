/*
 * Places a shelter through the object factory and checks when its rain begins and where the
 * streaks go. The shelter starts dry, with its streaks registered but not falling. It watches how
 * far the boy is from it, begins to rain once he is beyond a set distance, and from then on moves
 * every streak to a spot above him on each update. The last test probes the collision of the goal
 * and the shelter together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ItemStage.h"
#include "effects/BlackRainEffect.h"
#include "enemies/EnemyRain.h"
#include "items/GoalObject.h"
#include "items/TutorialRestingPlace.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectFactory.h"

namespace items_test {
namespace {

class RestingPlace : public ItemStage {
protected:
    // Returns what the lookup by kind finds after the factory call; the unchecked cast relies on
    // that id belonging to this class.
    TutorialRestingPlace* Place(const D3DXVECTOR3& at) {
        D3DXMATRIX placement;
        D3DXMatrixTranslation(&placement, at.x, at.y, at.z);
        ObjectFactory::CreateByName(placement, "restPlace");
        return static_cast<TutorialRestingPlace*>(GameContext::Instance().FindObject(TutorialRestingPlace::kId));
    }
    // Overwrites the translation row only, so the object keeps its rotation and scale.
    static void MoveTo(ObjectBase* object, const D3DXVECTOR3& at) { Velokit::SetRow(object->world, 3, at); }
};

TEST_F(RestingPlace, TheFactoryPlacesADryShelterWithItsStreaksWaiting) {
    TutorialRestingPlace* place = Place(D3DXVECTOR3(-100, 5, 40));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->id, 0x80400002u);
    EXPECT_EQ(*place->GetPosition(), D3DXVECTOR3(-100, 5, 40));
    EXPECT_EQ(ObjectFactory::NameOf(0x80400002), "restPlace") << "the editor saves it back";
    float meshRadius =
        Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/RestPlace/RestingPlace.x")->boundingRadius;
    EXPECT_FLOAT_EQ(place->radius, 1.1f * meshRadius);
    // About 0.73 of the mesh radius (1.1 / 1.5), so the rain can begin while the boy is still
    // within the shelter's own radius.
    EXPECT_FLOAT_EQ(place->leaveDistance, place->radius / 1.5f);
    ASSERT_EQ(place->drops.size(), 40u);
    // These streaks are for show: they are visible but do no damage and do not test for a target.
    // The single soakDrop below is the reverse, unseen but armed.
    for (EnemyRain* drop : place->drops) {
        EXPECT_TRUE(IsRegistered(drop));
        EXPECT_EQ(drop->damage, 0);
        EXPECT_FALSE(drop->targetTestArmed);
        EXPECT_TRUE(drop->visible);
        EXPECT_FALSE(drop->falling);
    }
    ASSERT_NE(place->soakDrop, nullptr);
    EXPECT_TRUE(IsRegistered(place->soakDrop));
    EXPECT_EQ(place->soakDrop->damage, 0);
    EXPECT_FALSE(place->soakDrop->visible);
    EXPECT_TRUE(place->soakDrop->targetTestArmed) << "the unseen streak does soak him";
    EXPECT_FALSE(place->raining);
}

TEST_F(RestingPlace, WithoutTheBoyItStaysDry) {
    TutorialRestingPlace* place = Place(D3DXVECTOR3(0, 0, 0));
    // No player object is registered, so the shelter's update has to cope with finding none.
    Run(30);
    EXPECT_FALSE(place->raining);
    EXPECT_EQ(CountOf<BlackRainEffect>(), 0);
}

TEST_F(RestingPlace, TheBlackRainStartsTheFirstFrameHeIsFartherThanTheLeaveDistanceAndNeverStops) {
    TutorialRestingPlace* place = Place(D3DXVECTOR3(10, 0, 20));
    Target* boy = PlaceTarget(D3DXVECTOR3(10, 0, 20), ObjectId::Player);
    float leave = place->leaveDistance;
    // The last value is the limit itself and must still be dry: the rain needs a distance greater
    // than leaveDistance, not equal to it.
    for (float d : {0.0f, leave * 0.5f, leave}) {
        MoveTo(boy, D3DXVECTOR3(10 + d, 0, 20));
        Run(1);
        EXPECT_FALSE(place->raining) << d;
    }
    EXPECT_EQ(CountOf<BlackRainEffect>(), 0);
    // Just 0.01 past the limit, and along z where the steps above went along x, so the distance
    // cannot be measured on one axis alone.
    MoveTo(boy, D3DXVECTOR3(10, 0, 20 + leave + 0.01f));
    Run(1);
    EXPECT_TRUE(place->raining);
    EXPECT_EQ(CountOf<BlackRainEffect>(), 1);
    MoveTo(boy, D3DXVECTOR3(10, 0, 20));
    Run(10);
    EXPECT_TRUE(place->raining) << "back under the roof, it still rains";
    EXPECT_EQ(CountOf<BlackRainEffect>(), 1) << "one curtain only";
}

TEST_F(RestingPlace, OnceRainingEveryStreakIsThrownBackAboveTheBoyEachFrame) {
    TutorialRestingPlace* place = Place(D3DXVECTOR3(0, 0, 0));
    Target* boy = PlaceTarget(D3DXVECTOR3(0, 6.5f, 200), ObjectId::Player);
    Velokit::Camera& camera = *GameContext::Instance().camera;
    // Turns the camera away from the world's axes, so that the streaks can be shown to spread
    // along its right and forward directions and not along x and z.
    D3DXMatrixRotationY(&camera.world, 0.5f);
    D3DXVECTOR3 right = Velokit::Row(camera.world, 0);
    D3DXVECTOR3 forward = Velokit::Row(camera.world, 2);
    D3DXVECTOR3 previous[TutorialRestingPlace::kDrops];
    for (int frame = 0; frame < 5; ++frame) {
        MoveTo(boy, D3DXVECTOR3(3.0f * frame, 6.5f, 200));
        // The positions are read between this call and the Run that ends the loop, so they are
        // those just given out, before a streak has fallen. Run then updates the shelter once
        // more.
        place->Update();  // as the frame's update does, before the streaks fall
        D3DXVECTOR3 at = *boy->GetPosition();
        D3DXVECTOR3 away;
        D3DXVec3Normalize(&away, &at);  // the place stands at the origin
        // In the first frame he is at (0, 6.5, 200), about 200.1 from the shelter, so away is
        // roughly (0, 0.03, 1.0) and the streak belongs near (0, 106.5, 201).
        D3DXVECTOR3 soak = *place->soakDrop->GetPosition() - (at + away + D3DXVECTOR3(0, 100, 0));
        EXPECT_LT(D3DXVec3Length(&soak), 1e-4f) << "just beyond him, seen from the shelter";
        EXPECT_TRUE(place->soakDrop->falling);
        int moved = 0;
        for (int i = 0; i < TutorialRestingPlace::kDrops; ++i) {
            EnemyRain* drop = place->drops[static_cast<size_t>(i)];
            D3DXVECTOR3 offset = *drop->GetPosition() - at;
            EXPECT_NEAR(offset.y, 100, 1e-4f);
            // With the height removed, the two projections measure how far the streak is from him
            // sideways and ahead as the camera sees it. Each may reach 60 either way; the extra
            // 0.01 allows for rounding.
            offset.y = 0;
            EXPECT_LE(std::fabs(D3DXVec3Dot(&offset, &right)), 60.01f);
            EXPECT_LE(std::fabs(D3DXVec3Dot(&offset, &forward)), 60.01f);
            EXPECT_TRUE(drop->falling);
            EXPECT_FALSE(drop->targetTestArmed);
            // The first frame has no earlier positions to compare with, so it adds nothing to the
            // count.
            moved += frame > 0 && *drop->GetPosition() != previous[i];
            previous[i] = *drop->GetPosition();
        }
        if (frame > 0) {
            EXPECT_EQ(moved, TutorialRestingPlace::kDrops) << "new places every frame";
        }
        Run(1);
    }
}

TEST_F(RestingPlace, AMissedCollideLeavesTheDirectionAloneForTheGoalAndTheShelter) {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 0, 0, 0);
    ObjectFactory::CreateByName(placement, "goalObject");
    ObjectFactory::CreateByName(placement, "restPlace");
    for (std::uint32_t kind : {GoalObject::kId, TutorialRestingPlace::kId}) {
        ObjectBase* obstacle = GameContext::Instance().FindObject(kind);
        ASSERT_NE(obstacle, nullptr);
        // In the first case the point lies 2 outside the obstacle's radius and the reach is only
        // 1. In the second the reach is ample, but the direction points away.
        const struct {
            D3DXVECTOR3 point;
            float reach;
            D3DXVECTOR3 direction;
        } misses[] = {
            {{0, 5, obstacle->radius + 2}, 1, {0, 0, -1}},  // heading for it, out of reach
            {{0, 200, 0}, 300, {0, 1, 0}},                  // in reach of a big probe, moving away
        };
        for (const auto& miss : misses) {
            // Collide takes the direction by pointer and replaces it on a hit, so it gets a copy
            // and the original stays for comparison.
            D3DXVECTOR3 direction = miss.direction;
            float distance = -1;
            EXPECT_FALSE(obstacle->Collide(&miss.point, miss.reach, &direction, &distance)) << std::hex << kind;
            EXPECT_EQ(direction, miss.direction) << std::hex << kind;
        }
        D3DXVECTOR3 down(0, -1, 0);
        D3DXVECTOR3 above(0.5f, 60, 0.5f);
        float distance = -1;
        ASSERT_TRUE(obstacle->Collide(&above, 300, &down, &distance)) << std::hex << kind;
        // The vector that went in as the downward direction has come back as the normal, which is
        // why its y is now expected to be positive.
        EXPECT_NEAR(D3DXVec3Length(&down), 1, 1e-4f) << "a hit gives the face's unit normal";
        EXPECT_GT(down.y, 0) << "facing up, toward the probe";
    }
}

}  // namespace
}  // namespace items_test
