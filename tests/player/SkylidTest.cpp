/*
 * Checks the Skylid lying on the ground and in the boy's hand: picking it up, folding, swinging,
 * guarding and meeting rays. Fake drops and enemies answer yes to any overlap question, so the
 * counts they keep show what the Skylid or the swing decided by itself. Place puts them into the
 * game's object list, and the fixture's Run then plays frames on everything together. Counts are
 * read after the run, or inside its callback when the course of the frames matters.
 */
#include <gtest/gtest.h>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "enemies/UnBreakDamage.h"
#include "sound/SoundManager.h"
#include "world/CharacterBase.h"
#include "world/DamageBase.h"
#include "world/ObjectFactory.h"

namespace player_test {
namespace {

// A damage object that meets any probe and counts how often it is stopped.
class FakeDrop : public DamageBase {
public:
    void Update() override {}
    void Draw() override {}
    // Reports a meeting at distance 1 wherever the probe is. A drop that is left alone was
    // therefore ruled out by the caller, not by this answer.
    bool Collide(const D3DXVECTOR3*, float, D3DXVECTOR3*, float* outDistance) override {
        *outDistance = 1.0f;
        return true;
    }
    void ReceiveHit(const D3DXVECTOR3*, float, const D3DXVECTOR3*, int) override { ++stopped; }

    // Has no initial value of its own: it starts at 0 because Place creates the object
    // zero-filled, and a plain new would leave it undefined. The enemy's counters below rely on
    // the same.
    int stopped;
};

// A character that is hit wherever the swing is.
class FakeEnemy : public CharacterBase {
public:
    bool OverlapsPoint(const D3DXVECTOR3*, float) override { return true; }
    void ReceiveHit(const D3DXVECTOR3*, float, const D3DXVECTOR3*, int damage) override {
        ++hits;
        taken += damage;
    }

    int hits;
    int taken;
};

template <typename T>
T* Place(const D3DXVECTOR3& at) {
    // Only the position is written, and before the object is added, so it is already in place when
    // the first update sees it.
    T* object = CreateZeroFilled<T>();
    object->world(3, 0) = at.x;
    object->world(3, 1) = at.y;
    object->world(3, 2) = at.z;
    GameContext::Instance().objects->Add(object);
    return object;
}

int CountStrikes() {
    int strikes = 0;
    for (ObjectBase* object : GameContext::Instance().GroupFor(ObjectId::DamageGroup)) {
        // The damage group can hold other objects, such as the fake drops, so strikes are told
        // apart by type.
        if (dynamic_cast<UnBreakDamage*>(object) != nullptr) ++strikes;
    }
    return strikes;
}

using SkylidInHand = BoyStage;

TEST_F(SkylidInHand, ALyingSkylidIsClosedAndNeverChanges) {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 40, 2, 40);
    ObjectFactory::CreateByName(placement, "skylid");
    ASSERT_EQ(GameContext::Instance().GroupFor(ObjectId::ItemGroup).size(), 1u);
    auto* item = static_cast<Skylid*>(GameContext::Instance().GroupFor(ObjectId::ItemGroup).back());
    // Far from the item at (40, 40), so that he does not pick it up, and empty-handed, so that X
    // and Z have nothing else to act on.
    Spawn(D3DXVECTOR3(-40, 0, -40));
    Run("1 press X\n5-20 hold Z", 30, [&](int) {
        // Run draws only the boy, so the item is drawn by hand to show that drawing does not
        // change it either.
        item->Draw();
        EXPECT_EQ(item->openState, Skylid::Closed);
        EXPECT_EQ(item->poseFrame, 0);
        EXPECT_TRUE(item->world == placement);
    });
}

TEST_F(SkylidInHand, TouchingALyingSkylidGivesHimOneClosed) {
    const struct {
        const char* name;
        std::uint32_t holding;
        bool open;
    } cases[] = {
        {"empty-handed", 0, false},
        {"holding one closed", PlayerBoy::SkylidClosed, false},
        {"holding one open", PlayerBoy::SkylidClosed, true},
    };
    for (const auto& c : cases) {
        Spawn(D3DXVECTOR3(0, 0, 0), c.holding);
        if (c.open) OpenSkylid();
        D3DXMATRIX placement;
        // Close enough to be touched in the very next frame.
        D3DXMatrixTranslation(&placement, 0, 4, 2);
        ObjectFactory::CreateByName(placement, "skylid");
        Run("", 1);
        EXPECT_TRUE(GameContext::Instance().GroupFor(ObjectId::ItemGroup).empty()) << c.name << ": taken";
        // Comparing all the holding bits at once also proves that the open bit is gone, not merely
        // that the closed one was added.
        EXPECT_EQ(boy->state & PlayerBoy::HoldsSkylid, PlayerBoy::SkylidClosed) << c.name;
        EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(18)) << c.name;
        // Folding from fully open takes ten frames, so twelve are enough even for the case that
        // held an open one.
        Run("", 12);
        EXPECT_EQ(boy->skylid->openState, Skylid::Closed) << c.name << ": folded in his hand";
    }
}

TEST_F(SkylidInHand, XTwiceWithinTenFramesTurnsTheRibsBackWithoutAJump) {
    Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
    Run("", 2);
    std::vector<int> poses;
    D3DXMATRIX atTwo[2];
    Run("1 press X\n5 press X", 12, [&](int) {
        poses.push_back(boy->skylid->poseFrame);
        if (boy->skylid->poseFrame != 2) return;
        // The rib as it sits on the shaft: the hand moves on with the boy's animation.
        D3DXMATRIX toShaft;
        D3DXMatrixInverse(&toShaft, nullptr, &boy->skylid->world);
        // Pose 2 comes up twice, in frame 2 while opening and in frame 6 while folding, with the
        // turn in frame 5 between them. The number of poses so far tells which of the two this is.
        atTwo[poses.size() < 5 ? 0 : 1] = boy->skylid->ribMatrices[3] * toShaft;
    });
    EXPECT_EQ(poses, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(boy->skylid->openState, Skylid::Closed);
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(atTwo[0](r, k), atTwo[1](r, k), 1e-4) << "the same pose on the way back";
    }
}

TEST_F(SkylidInHand, OneSwingLaysOneHitSphereThatHitsEachEnemyOnce) {
    Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
    // This enemy is there from the start, while the other appears only in frame 10 of the swing.
    // Both must be hit exactly once, so the sphere has to go on striking newcomers without
    // repeating itself on those already hit.
    FakeEnemy* early = Place<FakeEnemy>(D3DXVECTOR3(0, 0, 10));
    Run("", 2);
    FakeEnemy* late = nullptr;
    int most = 0;
    int frames = 0;
    Run("1 press Z", 200, [&](int frame) {
        most = std::max(most, CountStrikes());
        if (frame == 10) late = Place<FakeEnemy>(D3DXVECTOR3(10, 0, 0));
        // Ends up as the last frame in which he was still acting, which is the length of the
        // swing.
        if (boy->state & PlayerBoy::Acting) frames = frame;
    });
    EXPECT_GT(frames, 10) << "the swing lasts";
    EXPECT_EQ(most, 1);
    EXPECT_EQ(CountStrikes(), 0) << "gone when the swing ends";
    EXPECT_EQ(early->hits, 1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->hits, 1);
    EXPECT_EQ(late->taken, 1);
    EXPECT_EQ(boy->life, 100) << "never its owner";
}

TEST_F(SkylidInHand, TheGuardStopsOneDropAFrameTheShieldEveryOneAbove) {
    enum Where { BeyondTheCanopy, AboveHim, LevelWithHim };
    const struct {
        const char* name;
        const char* script;
        Where where;
        int stopped;
    } cases[] = {
        {"guarding", "1-3 hold Z", BeyondTheCanopy, 1},
        {"holding it open", "", AboveHim, 3},
        {"level with him", "", LevelWithHim, 0},
    };
    for (const auto& c : cases) {
        Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
        OpenSkylid();
        // The first frame takes up the guard, because the drops are placed along the shaft as it
        // points then. The script starts over in the second run, so Z is held in that frame as
        // well.
        Run(c.script, 1);
        D3DXVECTOR3 center = *boy->GetPosition();
        D3DXVECTOR3 shaft = boy->skylid->Shaft();
        FakeDrop* drops[3];
        for (int i = 0; i < 3; ++i) {
            // Gives -1, 0 and 1, so the three drops lie close together: at 14, 15 and 16 along the
            // shaft when guarding, or side by side above or beside him.
            float offset = static_cast<float>(i) - 1;
            D3DXVECTOR3 at = c.where == BeyondTheCanopy ? *boy->skylid->GetPosition() + shaft * (15.0f + offset)
                             : c.where == AboveHim      ? center + D3DXVECTOR3(offset, 30, 0)
                                                        : center + D3DXVECTOR3(offset, 0, 4);
            drops[i] = Place<FakeDrop>(at);
        }
        Run(c.script, 1);
        // Only the total is compared, since which of the three drops the guard picks is left open.
        EXPECT_EQ(drops[0]->stopped + drops[1]->stopped + drops[2]->stopped, c.stopped) << c.name;
    }
}

TEST_F(SkylidInHand, RaysMeetTheMeshOfItsState) {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 30, 0, 0);
    ObjectFactory::CreateByName(placement, "skylid");
    auto* skylid = static_cast<Skylid*>(GameContext::Instance().GroupFor(ObjectId::ItemGroup).back());
    const D3DXVECTOR3 east(1, 0, 0);
    const D3DXVECTOR3 up(0, 1, 0);
    // The shaft stands at x 30, so a ray from x 10 meets its skin just short of 20. The same ray
    // moved 5 aside misses. The canopy rays start at y -20, so a distance of 20 to 35 puts the
    // canopy between heights 0 and 15.
    const struct {
        const char* name;
        int state;
        D3DXVECTOR3 origin;
        D3DXVECTOR3 direction;
        bool hit;
        float nearest;
        float farthest;
    } cases[] = {
        {"across the closed shaft", Skylid::Closed, {10, 3, 0}, east, true, 18.0f, 20.0f},
        {"past the closed shaft", Skylid::Closed, {10, 3, 5}, east, false, 0, 0},
        {"up into the open canopy", Skylid::Open, {33, -20, 0}, up, true, 20.0f, 35.0f},
        {"wide of the open canopy", Skylid::Open, {60, -20, 0}, up, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The state is set directly, without unfolding, so that only the choice of mesh is tested.
        skylid->openState = c.state;
        float distance = -1;
        ASSERT_EQ(skylid->RayTest(&c.origin, &c.direction, &distance), c.hit) << c.name;
        // A miss has no distance to compare.
        if (!c.hit) continue;
        EXPECT_GE(distance, c.nearest) << c.name;
        EXPECT_LE(distance, c.farthest) << c.name;
    }
    // Placed elsewhere, the ray starts at the placement: from inside the shaft it meets its skin at once.
    skylid->openState = Skylid::Closed;
    D3DXMATRIX elsewhere;
    D3DXMatrixTranslation(&elsewhere, -50, 0, 0);
    float distance = -1;
    EXPECT_TRUE(skylid->RayTestPlaced(&elsewhere, 0, &east, &distance));
    // The Skylid itself still lies at x 30, about 80 from the placement given here, so a distance
    // under 2 shows that the given matrix was used.
    EXPECT_LT(distance, 2.0f);
}

}  // namespace
}  // namespace player_test
