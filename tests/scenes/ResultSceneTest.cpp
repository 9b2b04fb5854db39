/*
 * Runs the result scene in a headless game from its layout to the return to the title: light is
 * counted in as grains, the sun bursts, the clouds left decide the grade, and a caption and a
 * prompt follow. Open sets the light and the key script and enters the scene; Step and StepUntil
 * then advance it while the tests read its objects, events and sounds. Frame numbers in scripts
 * and expectations count from Open. A Result pointer is for use only while that scene is current,
 * so StepUntil hands its condition the current one each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../player/HeadlessGame.h"
#include "ScriptedKeys.h"
#include "app/GameContext.h"
#include "effects/Disperse.h"
#include "items/LightGrain.h"
#include "items/SunnyMaterial.h"
#include "scenes/Result.h"
#include "scenes/ResultGatherLightEvent.h"
#include "sound/SoundManager.h"

namespace {

// The result screen as the game runs it after a cleared play with this much light gathered.
class ResultScene : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessGame(); }
    void TearDown() override { StopHeadlessGame(); }

    Result* Open(int gathered, const std::string& keys = "") {
        GameContext& context = GameContext::Instance();
        UseKeyScript(keys);
        *context.sunCount = gathered;
        // The light is set before the change, so the scene finds it when it starts.
        context.sceneManager->ChangeScene(3);
        frame = 0;
        return CurrentResult();
    }
    static Result* CurrentResult() {
        // Null when another scene is current, which is how Step notices that the result scene has
        // ended.
        return dynamic_cast<Result*>(GameContext::Instance().sceneManager->Current());
    }
    // One frame as the loop runs it (the clouds' puffs move as they are drawn); false once the
    // scene has gone.
    bool Step() {
        GameContext& context = GameContext::Instance();
        SampleKeys(++frame);
        context.sceneManager->Update();
        // Flushed within the frame, so objects killed by the update are gone when a test looks
        // after Step.
        context.objects->FlushKills();
        context.sceneManager->Draw();
        return CurrentResult() != nullptr;
    }
    // Frames until the condition holds (at most limit); the frame it held on, or -1.
    int StepUntil(const std::function<bool(Result&)>& condition, int limit = 2000) {
        // The condition is tested after a frame, never before the first, so one that already holds
        // still costs a frame. The scene ending and the limit running out both give -1.
        for (int i = 0; i < limit; ++i) {
            if (!Step()) return -1;
            if (condition(*CurrentResult())) return frame;
        }
        return -1;
    }
    static std::string EventName() {
        const EventBase* event = GameContext::Instance().sceneManager->Current()->CurrentEvent();
        return event != nullptr ? event->Name() : "";
    }
    static int SunPhase() {
        // The cast is unchecked and relies on this id belonging to the sun alone. A phase of -1
        // means that the sun is no longer among the objects, which the tests take as the end of
        // the burst.
        auto* sun = static_cast<SunnyMaterial*>(GameContext::Instance().FindObject(SunnyMaterial::kId));
        return sun != nullptr ? sun->phase : -1;
    }
    // Clears all but `left` of the clouds, as a burst would.
    static void ClearCloudsBut(int left) {
        GameContext& context = GameContext::Instance();
        int standing = 0;
        for (ObjectBase* character : context.GroupFor(ObjectId::CharacterGroup)) {
            if (character->id != Result::kStandingCloudId) continue;
            // Spares the first `left` clouds in group order: with 18, the 19th and later ones are
            // killed.
            if (++standing > left) context.objects->Kill(character);
        }
        context.objects->FlushKills();
    }

    int frame = 0;
};

TEST_F(ResultScene, TheSunHangsAmongTwentyFiveCloudsInThreeLayersAndTheRainPlays) {
    Result* result = Open(0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(EventName(), "ResultBeginEvent");
    EXPECT_EQ(result->cloudCount, 25);
    EXPECT_EQ(Result::StandingClouds(), 25);
    std::vector<int> perLayer(3);
    for (ObjectBase* cloud : GameContext::Instance().GroupFor(ObjectId::CharacterGroup)) {
        float y = cloud->GetPosition()->y;
        // Layers lie 20.5 apart downwards from 830, so 830, 809.5 and 789 give 0, 1 and 2. The
        // rounded index is then checked against the exact height.
        int ring = static_cast<int>(std::lround((830 - y) / 20.5f));
        ASSERT_NEAR(y, 830 - ring * 20.5f, 1e-3f);
        ++perLayer[ring];
        // The larger of the two distances is the same all round a square: 1, 8 and 16 clouds at 0,
        // 20 and 40 fill a 5 by 5 grid.
        EXPECT_EQ(std::max(std::fabs(cloud->GetPosition()->x), std::fabs(cloud->GetPosition()->z)), ring * 20.0f);
    }
    EXPECT_EQ(perLayer, (std::vector<int>{1, 8, 16}));
    ASSERT_NE(result->sun, nullptr);
    EXPECT_EQ(*result->sun->GetPosition(), D3DXVECTOR3(0, 800, 0));
    EXPECT_EQ(result->sun->phase, SunnyMaterial::Inert);
    // The length of the matrix's first row is the scale along x, so the sun starts at half size.
    D3DXVECTOR3 x(result->sun->world._11, result->sun->world._12, result->sun->world._13);
    EXPECT_NEAR(D3DXVec3Length(&x), 0.5f, 1e-6f);
    EXPECT_TRUE(SoundManager::Instance().IsMusicPlaying(2));
    EXPECT_EQ(result->counter->x, 80);
    EXPECT_EQ(result->counter->y, 60);
}

TEST_F(ResultScene, WithNothingGatheredTheCounterStaysAtZeroAndTheSunBurstsSeventyFiveFramesIn) {
    Result* result = Open(0);
    // The gathering begins in frame 51, so the sun stays inert for 24 of its frames and bursts in
    // the 25th.
    for (int i = 1; i < 75; ++i) {
        ASSERT_TRUE(Step());
        ASSERT_EQ(SunPhase(), SunnyMaterial::Inert) << frame;
    }
    EXPECT_EQ(EventName(), "ResultGatherLightEvent");
    ASSERT_TRUE(Step());
    EXPECT_EQ(SunPhase(), SunnyMaterial::Shrinking) << "frame 75";
    // The scene lets go of its pointer as the burst starts, while the sun itself is still there.
    // From here it has to be looked up by id, as SunPhase does.
    EXPECT_EQ(result->sun, nullptr);
    EXPECT_EQ(result->counter->growLimit, 2.5f);
    int gone = StepUntil([](Result&) { return SunPhase() == -1; });
    EXPECT_EQ(gone, 75 + 26) << "it starts shrinking in frame 75 itself";
    EXPECT_EQ(result->shownCount, 0);
    int puffs = 0;
    for (ObjectBase* effect : GameContext::Instance().GroupFor(ObjectId::EffectGroup)) {
        puffs += dynamic_cast<Disperse*>(effect) != nullptr;
    }
    EXPECT_EQ(puffs, 5) << "five white puffs";
    EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(21));
}

TEST_F(ResultScene, FortyGrainsComeAfterThirtyTwentyNineTwentyEightFramesThenEveryFrame) {
    Result* result = Open(40);
    std::vector<int> spawnFrames;
    int spawned = 0;
    // Notes the frame whenever the spawn count has moved, and stops when the scene lets go of the
    // sun.
    int burst = StepUntil([&](Result& r) {
        // Null outside the gathering event, so the opening's frames are passed over.
        const auto* gathering = dynamic_cast<const ResultGatherLightEvent*>(r.CurrentEvent());
        if (gathering != nullptr && gathering->spawned != spawned) {
            EXPECT_EQ(gathering->spawned, spawned + 1) << frame;
            spawned = gathering->spawned;
            spawnFrames.push_back(frame);
        }
        return r.sun == nullptr;
    });
    ASSERT_EQ(spawnFrames.size(), 40u);
    EXPECT_EQ(spawnFrames[0], 50 + 31) << "the 31st frame of the gathering";
    // The wait is the first whole frame count beyond 30 - 0.9 per grain spawned: 30, 29, 28, ...,
    // with a whole threshold (21, 12, 3) waited one frame past; one frame from the 34th grain on.
    const int gaps[] = {30, 29, 28, 27, 26, 25, 24, 23, 22, 22, 21, 20, 19, 18, 17, 16, 15,
                        14, 13, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  4,  3,  2,  1};
    // gaps[i - 1] is the wait before grain i + 1, after i grains. After 9 the threshold is 21.9
    // and after 10 it is 21, so both wait 22 frames.
    for (int i = 1; i < 40; ++i) {
        int gap = spawnFrames[i] - spawnFrames[i - 1];
        EXPECT_EQ(gap, i <= 33 ? gaps[i - 1] : 1) << "grain " << i + 1;
    }
    EXPECT_EQ(result->shownCount, 40);
    auto* sun = static_cast<SunnyMaterial*>(GameContext::Instance().FindObject(SunnyMaterial::kId));
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->count, 40);
    D3DXVECTOR3 x(sun->world._11, sun->world._12, sun->world._13);
    // Each grain enlarges the sun by 5.5 percent and the first shrinking frame takes off 5
    // percent: 0.5 grows to about 4.26, then drops to about 4.04.
    EXPECT_NEAR(D3DXVec3Length(&x), 0.5f * std::pow(1.055f, 40) * 0.95f, 1e-3f) << "grown, and shrinking since this frame";
    EXPECT_GT(burst, spawnFrames.back());
}

TEST_F(ResultScene, TheGradeFollowsTheCloudsLeftAndGoodWeatherBringsTheSparrows) {
    const struct {
        // The values sit on both sides of each limit: 19 or more clouds give grade 1, 18 to 5
        // grade 2, 4 and 3 grade 3, and 2 or fewer grade 4.
        int left;
        int grade;
        bool sparrows;
    } cases[] = {
        {25, 1, false}, {19, 1, false}, {18, 2, false}, {5, 2, false}, {4, 3, true}, {3, 3, true}, {2, 4, true}, {0, 4, true},
    };
    for (const auto& c : cases) {
        Result* result = Open(0);
        int burst = StepUntil([](Result&) { return SunPhase() == -1; });
        ASSERT_GT(burst, 0);
        // Done between the end of the burst and the caption 50 frames later, so the grade is
        // worked out from the clouds left here.
        ClearCloudsBut(c.left);
        int shown = StepUntil([](Result& r) { return r.weather->shown; });
        EXPECT_EQ(shown, burst + 50) << c.left;
        EXPECT_EQ(result->weather->grade, c.grade) << c.left;
        int height = static_cast<int>(result->weather->texture.info.Height);
        // The texture stacks the four grades from top to bottom; grade 3 shows the part from half
        // to three quarters of its height.
        EXPECT_EQ(result->weather->texture.rect.top, height * (c.grade - 1) / 4) << c.left;
        EXPECT_EQ(result->weather->texture.rect.bottom, height * c.grade / 4) << c.left;
        // Gives the scene one more frame to change the music after the caption appears.
        Step();
        EXPECT_EQ(SoundManager::Instance().IsMusicPlaying(3), c.sparrows) << c.left;
        EXPECT_EQ(SoundManager::Instance().IsMusicPlaying(2), !c.sparrows) << c.left;
    }
}

TEST_F(ResultScene, FortyGrainsBurstThroughEveryCloudAndTheSparrowsSing) {
    Result* result = Open(40);
    int burst = StepUntil([](Result&) { return SunPhase() == -1; });
    ASSERT_GT(burst, 0);
    EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(22)) << "explosionSun";
    StepUntil([](Result& r) { return r.weather->shown; });
    EXPECT_EQ(Result::StandingClouds(), 0);
    EXPECT_EQ(result->weather->grade, 4);
    Step();
    EXPECT_TRUE(SoundManager::Instance().IsMusicPlaying(3));
    EXPECT_FALSE(SoundManager::Instance().IsMusicPlaying(2));
}

TEST_F(ResultScene, TheCaptionDropsBouncesToRestAndBeatsTheDrumOnce) {
    Result* result = Open(0);
    StepUntil([](Result& r) { return r.weather->shown; });
    EXPECT_EQ(result->weather->y, -120 + 12) << "thrown down at 10, and falling from its first frame";
    EXPECT_FALSE(SoundManager::Instance().IsEffectPlaying(25));
    int bounces = 0;
    float previousVelocity = result->weather->velocity;
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_LE(result->weather->y, 200);
        // y grows downwards, so a velocity turning from positive to negative between two frames is
        // a bounce.
        if (previousVelocity > 0 && result->weather->velocity < 0) {
            ++bounces;
            if (bounces == 1) {
                EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(25)) << "the drum at the first bounce";
                // Silenced by hand, so that the check after the loop would catch a second beat.
                SoundManager::Instance().StopEffect(25);
            }
        }
        if (bounces > 0) {
            EXPECT_TRUE(result->weather->drumPlayed);
        }
        previousVelocity = result->weather->velocity;
    }
    EXPECT_GT(bounces, 3);
    EXPECT_FALSE(SoundManager::Instance().IsEffectPlaying(25)) << "never again";
    EXPECT_EQ(result->weather->y, 200) << "at rest";
}

TEST_F(ResultScene, EnterAtThePromptFadesBackToTheTitle) {
    Result* result = Open(0);
    StepUntil([](Result& r) { return r.weather->shown; });
    int prompt = StepUntil([](Result& r) { return r.prompt->shown; });
    EXPECT_GT(prompt, 0);
    EXPECT_EQ(result->prompt->alpha, 5) << "pulsing up from nothing";
    // Scripts take absolute frame numbers; the prompt has just appeared, so this is 20 frames
    // after it.
    UseKeyScript(std::to_string(frame + 20) + " press Return\n");
    int confirmed = StepUntil([](Result& r) { return r.prompt->confirmed; });
    EXPECT_EQ(confirmed, prompt + 20);
    EXPECT_TRUE(SoundManager::Instance().IsEffectPlaying(0));
    ASSERT_TRUE(Step());
    EXPECT_EQ(EventName(), "ResultEndEvent");
    // One frame after the confirmation, so prompt + 21; the title follows in prompt + 70.
    int end = frame;
    // Runs until the title has replaced the scene; result must not be used after this.
    while (Step()) {
    }
    EXPECT_EQ(frame, end + 49) << "50 frames of fade, the first with the key";
    EXPECT_EQ(GameContext::Instance().sceneManager->Current()->SceneNumber(), 1);
}

TEST_F(ResultScene, EscapeDuringTheGatheringFadesToTheTitleInFiftyFrames) {
    // Frame 90 lies between the first grain in 81 and the second, due in 111, so the gathering is
    // cut short.
    Open(40, "90 press Escape\n");
    StepUntil([](Result&) { return EventName() == "ResultEndEvent"; });
    EXPECT_EQ(frame, 90) << "at once";
    // The key's frame is counted, so the title comes in frame 139.
    while (Step()) {
    }
    EXPECT_EQ(frame, 90 + 49) << "50 frames of fade, the first with the key";
    EXPECT_EQ(GameContext::Instance().sceneManager->Current()->SceneNumber(), 1);
}

}  // namespace
