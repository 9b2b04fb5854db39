/*
 * Drives a strike through the stage: it is placed in the world with an owner and a radius, the
 * stage steps, and the tests read what it hit and which effects it left. The first test pins the
 * hit's values and that the owner is spared, the second what a cloud gives off when struck.
 */
#include <gtest/gtest.h>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "effects/StrikeGrain.h"
#include "effects/StrikeLight.h"
#include "effects/StrikeWave.h"
#include "enemies/RainCloud.h"
#include "enemies/UnBreakDamage.h"
#include "items/LightGrain.h"

namespace enemies_test {
namespace {

class StrikeStage : public FoeStage {
protected:
    // The position goes straight into the translation row of the world matrix, and all fields must
    // be set before Add hands the strike to the object list that steps it.
    UnBreakDamage* Swing(ObjectBase* owner, const D3DXVECTOR3& at, float reach) {
        UnBreakDamage* strike = CreateZeroFilled<UnBreakDamage>();
        strike->owner = owner;
        strike->target = ObjectId::CharacterGroup;
        strike->radius = reach;
        strike->world._41 = at.x;
        strike->world._42 = at.y;
        strike->world._43 = at.z;
        GameContext::Instance().objects->Add(strike);
        return strike;
    }
};

TEST_F(StrikeStage, SwingHitsEachCharacterOnceWithStrikeEffectsAndNeverItsOwner) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
    BoyDummy* other = PlaceDummy(D3DXVECTOR3(6, 6.5f, 0));
    // The owner stands 2 from the strike's centre, inside its radius of 3, so only ownership
    // spares him.
    UnBreakDamage* strike = Swing(boy, D3DXVECTOR3(2, 6.5f, 0), 3);
    // Several frames, so that a strike hitting anew each frame would leave more than one hit.
    Step(5);
    EXPECT_TRUE(boy->hits.empty());
    ASSERT_EQ(other->hits.size(), 1u);
    EXPECT_EQ(other->hits[0].power, 2.0f);
    EXPECT_EQ(other->hits[0].damage, 1);
    EXPECT_EQ(other->hits[0].direction, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(strike->hitList.size(), 1u);
    // One hit's burst: twenty rays, a ring turned to face back along the blow, golden grains.
    EXPECT_EQ(Count<StrikeLight>(), 20);
    ASSERT_EQ(Count<StrikeWave>(), 1);
    EXPECT_EQ(Count<StrikeGrain>(), 1);
    const StrikeWave* wave = Find<StrikeWave>();
    // The third matrix row is the ring's own z axis: -1 in x opposes the blow's direction of (1,
    // 0, 0).
    EXPECT_NEAR(wave->world._31, -1, 1e-4f);
    EXPECT_NEAR(wave->world._41, 2, 1e-4f);
}

TEST_F(StrikeStage, SwingDispersesACloudAndItsTwoGrainsGoToTheSwinger) {
    BoyDummy* boy = PlaceDummy(D3DXVECTOR3(0, 6.5f, 0));
    RainCloud* cloud = CreateZeroFilled<RainCloud>();
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, 0, 12, 8);
    cloud->Initialize(place, false);
    GameContext::Instance().objects->Add(cloud);
    Swing(boy, D3DXVECTOR3(0, 8, 5), 3);
    Step(2);
    EXPECT_TRUE(cloud->state & RainCloud::Dispersing);
    EXPECT_TRUE(Playing(9));
    ASSERT_EQ(Count<LightGrain>(), 2);
    EXPECT_EQ(Find<LightGrain>()->target, boy);
}

}  // namespace
}  // namespace enemies_test
