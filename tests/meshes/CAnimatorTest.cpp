/*
 * Checks key sampling, track playback, cross-fading and the extraction of animation sets from a
 * loaded controller, first with small hand-made sets and finally on a mesh file. An animator holds
 * sets, a list of tracks with the newest in front, and bindings that point at matrices.
 * AdvanceTime moves the tracks, carries out due fade steps and writes the pose into the bound
 * matrices, so tests read results from those matrices and from the tracks. Sets and bindings must
 * be in place before a track is started and advanced.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "HeadlessDevice.h"
#include "velokit/CAnimator.h"
#include "velokit/CMeshObject.h"
#include "velokit/ExtractAnimationSets.h"

using Velokit::CAnimationSet;
using Velokit::CAnimator;
using Velokit::VectorKey;

namespace {

// A set that holds every bone at one translation from tick 0 to tick 100.
std::shared_ptr<CAnimationSet> HoldingSet(const char* name, float x, int bones) {
    auto set = std::make_shared<CAnimationSet>();
    set->name = name;
    set->ticksPerSecond = 4800;
    // One more than the last key's tick, the same rule the extracted sets follow below. At 4800
    // ticks a second and 80 a call, 60 calls play one second.
    set->period = 101;
    for (int b = 0; b < bones; ++b) {
        auto keys = std::make_unique<Velokit::CBoneKeyframes>();
        keys->translationKeys = {{0, {x, 0, 0}}, {100, {x, 0, 0}}};
        set->boneKeys.push_back(std::move(keys));
    }
    return set;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator.Reset();
        animator.animationSets = {HoldingSet("Stand", 0, 2), HoldingSet("Walk", 10, 2)};
        D3DXMatrixIdentity(&root);
        D3DXMatrixIdentity(&arm);
        // The animator writes into these matrices, so they live in the fixture beside it. Binding
        // order picks the key table: root reads table 0 and arm table 1. The flag decides
        // blending: root follows the front track alone, arm mixes the tracks.
        animator.AddBinding(&root, false);
        animator.AddBinding(&arm, true);
    }
    CAnimator animator;
    D3DXMATRIX root;
    D3DXMATRIX arm;
};

TEST(SampleVector, ClampsOutsideAndInterpolatesInside) {
    const std::vector<VectorKey> keys = {{0, {0, 0, 0}}, {10, {10, 0, 0}}, {20, {10, 20, 0}}, {40, {0, 0, 0}}};
    struct Case {
        double time;
        unsigned hint;
        D3DXVECTOR3 value;
        unsigned hintAfter;
    };
    // The hint is the key index where the search starts, and it is updated to the key before the
    // time. At 15 a hint of 2 is too late and comes back as 1; at 35 a hint of 7 lies outside the
    // four keys and still ends at 2. At or beyond the last key the value is clamped and the hint
    // stays as it was, even 9. 35 lies three quarters of the way from 20 to 40, hence 2.5 and 5.
    const Case cases[] = {
        {-5, 0, {0, 0, 0}, 0},   {0, 0, {0, 0, 0}, 0},    {5, 0, {5, 0, 0}, 0},     {10, 0, {10, 0, 0}, 1},
        {15, 2, {10, 10, 0}, 1}, {30, 1, {5, 10, 0}, 2}, {40, 1, {0, 0, 0}, 1},    {99, 9, {0, 0, 0}, 9},
        {35, 7, {2.5f, 5, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        unsigned hint = c.hint;
        D3DXVECTOR3 value;
        ASSERT_TRUE(Velokit::SampleVector(keys, c.time, hint, &value));
        EXPECT_NEAR(value.x, c.value.x, 1e-5f);
        EXPECT_NEAR(value.y, c.value.y, 1e-5f);
        EXPECT_EQ(hint, c.hintAfter);
    }
    unsigned hint = 0;
    D3DXVECTOR3 value(1, 2, 3);
    // Without keys there is nothing to sample and the call says so; a single key holds at any
    // time, as the next call shows.
    EXPECT_FALSE(Velokit::SampleVector({}, 5, hint, &value));
    ASSERT_TRUE(Velokit::SampleVector({{7, {4, 5, 6}}}, 500, hint, &value));
    EXPECT_EQ(value, D3DXVECTOR3(4, 5, 6));

    D3DXQUATERNION quarter;
    D3DXVECTOR3 axisY(0, 1, 0);
    D3DXQuaternionRotationAxis(&quarter, &axisY, D3DX_PI / 2);
    D3DXQUATERNION eighth, halfway;
    D3DXQuaternionRotationAxis(&eighth, &axisY, D3DX_PI / 4);
    // Half the time must give half the angle: 45 of 90 degrees, so y is sin 22.5 = 0.383 and w is
    // cos 22.5 = 0.924.
    ASSERT_TRUE(Velokit::SampleRotation({{0, {0, 0, 0, 1}}, {10, quarter}}, 5, hint, &halfway));
    EXPECT_NEAR(halfway.y, eighth.y, 1e-6f);
    EXPECT_NEAR(halfway.w, eighth.w, 1e-6f);
}

TEST_F(AnimatorTest, AdvancesEightyTicksACallAndStopsOrWrapsAtThePeriod) {
    ASSERT_TRUE(animator.ChangeAnimation("Walk", 1.0, 1.0f, 0));
    animator.AdvanceTime(1.0);
    EXPECT_DOUBLE_EQ(animator.tracks.front()->position, 80.0);
    EXPECT_FLOAT_EQ(arm._41, 10.0f);

    struct Case {
        bool loop;
        double speed;
        int calls;
        double position;
        bool finished;
    };
    // The period is 101 ticks: two calls at speed 0.5 reach 80, three pass it.
    const Case cases[] = {
        {false, 0.5, 2, 80, false}, {false, 0.5, 3, 101, true}, {false, 1.0, 9, 101, true},
        {true, 0.5, 2, 80, false},  {true, 0.5, 3, 0, false},   {true, 0.5, 4, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " speed " << c.speed << " calls " << c.calls);
        // Setting the track again starts it from 0, which keeps the cases independent of each
        // other.
        ASSERT_TRUE(animator.SetTrack(1, c.loop, 1.0f, c.speed, 0));
        for (int i = 0; i < c.calls; ++i) animator.AdvanceTime(1.0);
        EXPECT_DOUBLE_EQ(animator.tracks.front()->position, c.position);
        EXPECT_EQ(animator.IsFinished(), c.finished);
    }
}

TEST_F(AnimatorTest, UnknownSetsChangeNothing) {
    ASSERT_TRUE(animator.ChangeAnimation("Walk", 1.0, 1.0f, 0));
    // Names are matched with their case, and a failed change leaves the running track in front.
    EXPECT_FALSE(animator.ChangeAnimation("walk", 1.0, 1.0f, 0));
    EXPECT_EQ(animator.tracks.front()->setIndex, 1);
    // Two sets are loaded, so 1 is the last valid index.
    EXPECT_FALSE(animator.SetTrack(2, true, 1.0f, 1.0, 0));
    EXPECT_EQ(animator.FindSet("Stand"), 0);
    EXPECT_EQ(animator.FindSet("Run"), -1);
    // A failed cross-fade leaves an empty track in front, which counts as finished.
    EXPECT_FALSE(animator.CrossFade(5, 1.0, 0, 0, 10));
    EXPECT_TRUE(animator.IsFinished());
    // Asked for every frame, it is gone again at each step: the old set plays on.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(animator.CrossFade(5, 1.0, 0, 0, 10));
        animator.AdvanceTime(1.0);
    }
    // After a hundred failed requests one track is left: the empty ones must be dropped at each
    // step and not pile up.
    ASSERT_EQ(animator.tracks.size(), 1u);
    EXPECT_EQ(animator.tracks.front()->setIndex, 1);
}

TEST_F(AnimatorTest, CrossFadeOverTenFramesHandsOverAndRetiresTheOldTrack) {
    ASSERT_TRUE(animator.ChangeAnimation("Stand", 1.0, 1.0f, 0));
    // The last two arguments are the delay and the length of the fade, both in calls of
    // AdvanceTime.
    ASSERT_TRUE(animator.CrossFade(1, 1.0, 0, 0, 10));
    ASSERT_EQ(animator.tracks.size(), 2u);
    // Both tracks are taken out of the list now, because the old one leaves it at the end of the
    // fade and its final state is still checked.
    auto fresh = animator.tracks[0];
    auto old = animator.tracks[1];
    for (int i = 0; i < 5; ++i) animator.AdvanceTime(1.0);
    // Each of the ten frames shifts a tenth of the weight, and the old track slows down by the
    // same steps.
    EXPECT_FLOAT_EQ(fresh->weight, 0.5f);
    EXPECT_FLOAT_EQ(old->weight, 0.5f);
    EXPECT_DOUBLE_EQ(old->speed, 0.5);
    EXPECT_TRUE(old->enabled);
    // Halfway: the root follows the front track alone, the arm is halfway between both.
    EXPECT_FLOAT_EQ(root._41, 10.0f);
    EXPECT_FLOAT_EQ(arm._41, 5.0f);
    // Nine frames are not enough to drop the old track; the tenth brings its weight to 0 and
    // removes it.
    for (int i = 5; i < 9; ++i) animator.AdvanceTime(1.0);
    EXPECT_EQ(animator.tracks.size(), 2u);
    animator.AdvanceTime(1.0);
    EXPECT_FLOAT_EQ(old->weight, 0.0f);
    EXPECT_DOUBLE_EQ(old->speed, 0.0);
    EXPECT_FALSE(old->enabled);
    EXPECT_TRUE(old->finished);
    ASSERT_EQ(animator.tracks.size(), 1u);
    EXPECT_EQ(animator.tracks[0], fresh);
    EXPECT_FLOAT_EQ(fresh->weight, 1.0f);
    EXPECT_TRUE(fresh->events.empty());
}

TEST_F(AnimatorTest, CrossFadeWithoutDurationSwitchesAtOnceAndDelayWaits) {
    ASSERT_TRUE(animator.ChangeAnimation("Stand", 1.0, 1.0f, 0));
    ASSERT_TRUE(animator.CrossFade(1, 1.0, 0, 0, 0));
    // A fade of no length disables the old track within the call itself, but it stays in the list
    // until the next advance clears it.
    EXPECT_FALSE(animator.tracks[1]->enabled);
    animator.AdvanceTime(1.0);
    ASSERT_EQ(animator.tracks.size(), 1u);
    EXPECT_FLOAT_EQ(arm._41, 10.0f);

    // Three calls of delay, then two of fading: the weight is 0 after the third call and 0.5 after
    // the fourth, and the fifth completes the fade.
    ASSERT_TRUE(animator.CrossFade(0, 1.0, 0, 3, 2));
    for (int i = 0; i < 3; ++i) animator.AdvanceTime(1.0);
    EXPECT_FLOAT_EQ(animator.tracks[0]->weight, 0.0f);
    animator.AdvanceTime(1.0);
    EXPECT_FLOAT_EQ(animator.tracks[0]->weight, 0.5f);
    animator.AdvanceTime(1.0);
    EXPECT_EQ(animator.tracks.size(), 1u);
}

TEST_F(AnimatorTest, PoseKeepsUnsampledChannelsAndNormalisesScaledAxes) {
    auto set = std::make_shared<CAnimationSet>();
    set->name = "Turn";
    set->period = 11;
    auto keys = std::make_unique<Velokit::CBoneKeyframes>();
    keys->rotationKeys = {{0, {0, 0, 0, 1}}};
    keys->scaleKeys = {{0, {2, 3, 4}}};
    set->boneKeys.push_back(std::move(keys));
    animator.animationSets = {set};
    // Starts from a scale and a height that the set does not contain, so the checks can tell an
    // overwritten channel from a kept one. The old 5 must vanish and not multiply the new 2, 3 and
    // 4.
    D3DXMatrixScaling(&root, 5, 5, 5);
    root._42 = 7;
    ASSERT_TRUE(animator.SetTrack(0, true, 1.0f, 1.0, 0));
    // Advancing by zero writes the pose at the current position without moving the track.
    animator.AdvanceTime(0);
    EXPECT_FLOAT_EQ(root._11, 2.0f);
    EXPECT_FLOAT_EQ(root._22, 3.0f);
    EXPECT_FLOAT_EQ(root._33, 4.0f);
    EXPECT_FLOAT_EQ(root._42, 7.0f);  // no translation keys: the translation stays
    // The second binding reads key table 1, which this set lacks: untouched.
    EXPECT_TRUE(D3DXMatrixIsIdentity(&arm));
}

TEST(ExtractAnimationSets, SkipsCommentedSetsAndInvertsTheFileRotations) {
    std::vector<Velokit::D3DXFRAME_EX> frames(2);
    // The frames point at these arrays and do not own them, so the arrays have to outlive the
    // extraction.
    char root[] = "Root", arm[] = "Arm";
    frames[0].Name = root;
    frames[1].Name = arm;
    std::vector<Velokit::D3DXFRAME_EX*> framePointers = {&frames[0], &frames[1]};
    XAnimation armKeys;
    armKeys.frameName = "Arm";
    armKeys.rotations = {{0, {0, 0.6f, 0, 0.8f}}, {30, {0, 0, 0, 1}}};
    // The latest key of the set lies here, at tick 50, past the last rotation at 30. That makes
    // the period 51; a set with no keys gets 1.
    armKeys.translations = {{50, {1, 2, 3}}};
    std::vector<ID3DXKeyframedAnimationSet*> sets = {
        new ID3DXKeyframedAnimationSet({"Wave", {armKeys}}, 30),
        new ID3DXKeyframedAnimationSet({"//Old", {armKeys}}, 30),
        new ID3DXKeyframedAnimationSet({"Rest", {}}, 4800),
    };
    auto* controller = new ID3DXAnimationController(sets);
    for (auto* set : sets) set->Release();
    std::vector<std::shared_ptr<CAnimationSet>> extracted;
    Velokit::ExtractAnimationSets(controller, framePointers, extracted);
    // The controller goes before the results are read, so the extracted sets must hold their own
    // copies of the keys.
    controller->Release();

    ASSERT_EQ(extracted.size(), 2u);
    EXPECT_EQ(extracted[0]->name, "Wave");
    EXPECT_EQ(extracted[1]->name, "Rest");
    EXPECT_EQ(extracted[0]->ticksPerSecond, 30.0);
    EXPECT_EQ(extracted[0]->period, 51.0);
    EXPECT_EQ(extracted[1]->period, 1.0);
    // There is one key table for each frame, in frame order, even where the set does not move that
    // frame. Root's table is empty, and that keeps Arm at index 1.
    ASSERT_EQ(extracted[0]->boneKeys.size(), 2u);
    EXPECT_TRUE(extracted[0]->boneKeys[0]->rotationKeys.empty());
    const auto& rotations = extracted[0]->boneKeys[1]->rotationKeys;
    ASSERT_EQ(rotations.size(), 2u);
    // Negating w alone gives the inverse rotation, since q and -q turn the same way.
    EXPECT_EQ(rotations[0].value, D3DXQUATERNION(0, 0.6f, 0, -0.8f));
    EXPECT_EQ(extracted[0]->boneKeys[1]->translationKeys[0].value, D3DXVECTOR3(1, 2, 3));

    CAnimator animator;
    animator.Reset();
    animator.animationSets = extracted;
    // The skipped set takes no index, so Rest moves up from 2 to 1.
    EXPECT_EQ(animator.FindSet("Rest"), 1);
    EXPECT_FALSE(animator.ChangeAnimation("//Old", 1, 1, 0));
}

using AnimatedMesh = HeadlessDeviceTest;

TEST_F(AnimatedMesh, AnimatorDrivesTheBoneNodesOfAMeshObject) {
    auto mesh = std::make_shared<Velokit::CSkinMesh>();
    ASSERT_TRUE(mesh->Load(FixturePath("skinned.x")));
    ASSERT_EQ(mesh->animationSets.size(), 2u);
    EXPECT_EQ(mesh->animationSets[0]->name, "Walk");
    EXPECT_EQ(mesh->animationSets[0]->period, 4801.0);
    EXPECT_EQ(mesh->animationSets[1]->period, 2401.0);
    Velokit::CMeshObject object;
    ASSERT_TRUE(object.SetMesh(mesh));
    CAnimator animator;
    object.BindAnimator(animator);
    ASSERT_EQ(animator.bindings.size(), 4u);
    // The first binding, the root, does not blend its rotation, while the last one does blend its
    // translation.
    EXPECT_FALSE(animator.bindings[0].blendRotation);
    EXPECT_TRUE(animator.bindings[3].blendTranslation);

    // Run moves the hips 4 along X over 2400 ticks; its spine keys are matrices.
    ASSERT_TRUE(animator.ChangeAnimation("Run", 1.0, 1.0f, 0));
    // 15 calls x 80 ticks = 1200, half of the 2400, so the hips stand at 2 of their 4 units.
    for (int i = 0; i < 15; ++i) animator.AdvanceTime(1.0);
    D3DXMATRIX identity;
    // The animator writes the local matrices; the combined ones follow only from this walk down
    // from the root. Spine's combined X of 2 comes from the hips above it.
    object.UpdateMatrices(object.nodes[0].get(), *D3DXMatrixIdentity(&identity));
    EXPECT_NEAR(object.FindBone("Hips")->local._41, 2.0f, 1e-5f);
    EXPECT_NEAR(object.FindBone("Spine")->local._42, 3.0f, 1e-5f);
    EXPECT_NEAR(object.FindBone("Spine")->combined._41, 2.0f, 1e-5f);
    EXPECT_NEAR(object.FindBone("Spine")->local._11, 1.0f, 1e-5f);

    // The file writes the inverse rotation: Walk's last hips key reads as a quarter turn that
    // takes X to -Z, so played it takes X to +Z.
    ASSERT_TRUE(animator.ChangeAnimation("Walk", 1.0, 1.0f, 4800));
    animator.AdvanceTime(0);
    D3DXVECTOR3 x(1, 0, 0), turned;
    D3DXVec3TransformNormal(&turned, &x, &object.FindBone("Hips")->local);
    EXPECT_NEAR(turned.z, 1.0f, 1e-5f);
}

}  // namespace
