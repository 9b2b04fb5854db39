/*
 * Creates a goal through the object factory in the emptied headless world, checks how it is
 * registered and sized and which effects come with it, then follows its rotation through a full
 * turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ItemStage.h"
#include "effects/GoalBeacon.h"
#include "effects/SunGrain.h"
#include "items/GoalObject.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectFactory.h"

namespace items_test {
namespace {

using Goal = ItemStage;

// The goal is looked up by its kind after the factory call. The cast is unchecked and relies on
// that id belonging to GoalObject; a null stays null for the caller to assert on.
GoalObject* FactoryGoal(const D3DXMATRIX& placement) {
    ObjectFactory::CreateByName(placement, "goalObject");
    return static_cast<GoalObject*>(GameContext::Instance().FindObject(GoalObject::kId));
}

TEST_F(Goal, TheFactoryPlacesTheGoalInAWideSparkle) {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 0, 40, 240);
    GoalObject* goal = FactoryGoal(placement);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->id, 0x80400004u);
    EXPECT_TRUE(goal->world == placement);
    EXPECT_EQ(Objects().Lit().back(), goal);
    float meshRadius = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Goal/GoalAura.x")->boundingRadius;
    EXPECT_GT(meshRadius, 0);
    EXPECT_EQ(goal->radius, 0.5f * meshRadius);
    EXPECT_EQ(ObjectFactory::NameOf(0x80400004), "goalObject") << "the editor saves it back";
    SunGrain* sparkle = nullptr;
    GoalBeacon* beacon = nullptr;
    // The effects are told apart by class, as the goal is not asked for them. If a class occurred
    // twice, the last one would be kept.
    for (ObjectBase* effect : Objects().GroupFor(ObjectId::EffectGroup)) {
        if (auto* grains = dynamic_cast<SunGrain*>(effect)) sparkle = grains;
        if (auto* column = dynamic_cast<GoalBeacon*>(effect)) beacon = column;
    }
    ASSERT_NE(beacon, nullptr) << "a column of light stands over it, seen from far off";
    // The goal stands at height 40: the column starts 6 below it, and the sparkle further down
    // sits 1 below it.
    EXPECT_EQ(*beacon->GetPosition(), D3DXVECTOR3(0, 34, 240));
    EXPECT_GE(beacon->board.vertices[0].y, 400.0f) << "tall enough to rise over the hills";
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->spread, 30.0f);
    EXPECT_EQ(sparkle->grains.size(), 40u);
    EXPECT_EQ(sparkle->interval, 5);
    EXPECT_EQ(*sparkle->GetPosition(), D3DXVECTOR3(0, 39, 240));
}

TEST_F(Goal, TheGoalTurnsExactlyOneDegreeAFrameAboutItsOwnAxis) {
    D3DXMATRIX tilt, placement;
    D3DXMatrixRotationX(&tilt, 0.3f);
    D3DXMatrixTranslation(&placement, 5, 6, 7);
    placement = tilt * placement;
    GoalObject* goal = FactoryGoal(placement);
    D3DXMATRIX expected = placement;
    for (int frame = 1; frame <= 360; ++frame) {
        Run(1);
        D3DXMATRIX step;
        D3DXMatrixRotationY(&step, 0.017453f);
        // The step multiplies from the left, so it turns the goal in its own frame before the tilt
        // and the position apply; from the right it would swing the goal around the world's axis.
        // 360 steps of 0.017453 make 6.28308, almost a full turn of 6.28319.
        expected = step * expected;
        for (int i = 0; i < 16; ++i) ASSERT_NEAR(goal->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << frame;
    }
    // Exact equality is fair here, because a rotation applied from the left leaves the translation
    // row untouched.
    EXPECT_EQ(*goal->GetPosition(), D3DXVECTOR3(5, 6, 7));
}

}  // namespace
}  // namespace items_test
