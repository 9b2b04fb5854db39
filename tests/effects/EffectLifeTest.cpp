// Every effect's life from its start: how long it shows, that it fades without coming back,
// that it ends by itself (or lives on, for those whose owner ends them), and that its frames
// allocate nothing.
#include <functional>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "EffectStage.h"
#include "effects/BlackRainEffect.h"
#include "effects/Disperse.h"
#include "effects/PathLight.h"
#include "effects/RainBoard.h"
#include "effects/Ripples.h"
#include "effects/RoundShadow.h"
#include "effects/SplashRainEffect.h"
#include "effects/SplashWaterEffect.h"
#include "effects/StrikeGrain.h"
#include "effects/StrikeLight.h"
#include "effects/StrikeWave.h"
#include "effects/SunAura.h"
#include "effects/SunGrain.h"
#include "effects/ThunderLight.h"

namespace effects_test {
namespace {

constexpr int kLivesOn = 0;
const D3DXVECTOR3 kPoint(3, 4, 5);

struct Life {
    std::string name;
    // Makes, registers and starts the effect as its maker does; returns it and how to read its
    // opacity (-1: it has none of its own).
    std::function<ObjectBase*(EffectStage&, std::function<int()>& alpha)> start;
    // The frame in which it ends, kLivesOn for an effect its owner ends, or a range when the
    // life is drawn at random.
    int firstEnd;
    int lastEnd;
    // Called every frame, as an owner feeds its effect; may be empty.
    std::function<void(ObjectBase*, int frame)> feed;
};

class Lives : public EffectStage {};

using Starter = std::function<ObjectBase*(EffectStage&, std::function<int()>& alpha)>;

// Makes a T, starts it with start and reads its opacity with alpha (none: -1).
template <typename T>
Starter Begin(std::function<void(T*)> start, std::function<int(T*)> alphaOf = {}) {
    return [start, alphaOf](EffectStage& stage, std::function<int()>& alpha) {
        T* effect = stage.Make<T>();
        if (start) start(effect);
        alpha = [effect, alphaOf] { return alphaOf ? alphaOf(effect) : -1; };
        return effect;
    };
}

template <typename T>
int BoardAlpha(T* effect) {
    return effect->board.alpha;
}

template <typename T>
void Initialized(T* effect) {
    effect->Initialize();
}

std::vector<Life> AllLives() {
    const D3DXVECTOR3 up(0, 1, 0);
    return {
        {"StrikeGrain fades ten a frame from full",
         Begin<StrikeGrain>([](StrikeGrain* e) { e->Start(kPoint); }, BoardAlpha<StrikeGrain>), 26, 26, {}},
        {"StrikeWave fades ten a frame from full",
         Begin<StrikeWave>([](StrikeWave* e) { e->Start(kPoint); }, BoardAlpha<StrikeWave>), 26, 26, {}},
        {"StrikeLight fades faster and faster",
         Begin<StrikeLight>([](StrikeLight* e) { e->Start(kPoint); }, BoardAlpha<StrikeLight>), 32, 32, {}},
        {"Disperse fades in, then thins away",
         Begin<Disperse>([](Disperse* e) { e->Start(3.0f, kPoint); }, BoardAlpha<Disperse>), 57, 57, {}},
        {"Ripples spread for sixty frames",
         Begin<Ripples>([up](Ripples* e) { e->Place(&kPoint, &up); }, BoardAlpha<Ripples>), 61, 61, {}},
        {"SplashWaterEffect ends 21 frames after its burst",
         Begin<SplashWaterEffect>([](SplashWaterEffect* e) { e->Burst(kPoint); }), 21, 21, {}},
        {"PathLight let go after one segment ends once it has faded",
         Begin<PathLight>(
             [](PathLight* e) {
                 e->AddSegment(kPoint, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(-1, 0, 0));
                 e->finishing = true;
             },
             [](PathLight* e) { return e->segments.empty() ? 0 : e->segments.front().alpha; }),
         15, 15, {}},
        {"ThunderLight grows 9 to 19 frames, then its last piece fades",
         Begin<ThunderLight>(
             [](ThunderLight* e) {
                 e->Start(kPoint, D3DXVECTOR3(0, -2, 0));
                 e->driftDirection = D3DXVECTOR3(1, 0, 0);
                 e->driftSpeed = 0.1f;
             },
             [](ThunderLight* e) { return e->segments.front().alpha; }),
         // Its last piece is laid between frame 2 and its last growth (19 at most) and fades 7 a frame.
         2 + 37, 19 + 37, {}},
        {"SunGrain let go ends once its sparkles have faded",
         Begin<SunGrain>([](SunGrain* e) { e->Start(2.0f, kPoint, 7, 15); }),
         // Let go in frame 40: its youngest sparkle, of frame 33, fades in for 17 frames and out for 51.
         33 + 16 + 51, 33 + 16 + 51,
         [](ObjectBase* e, int frame) {
             if (frame == 40) static_cast<SunGrain*>(e)->finishing = true;
         }},
        {"SplashRainEffect lives as long as its streak", Begin<SplashRainEffect>({}), kLivesOn, kLivesOn,
         [](ObjectBase* e, int) { static_cast<SplashRainEffect*>(e)->Emit(kPoint, 1.0f); }},
        {"SplashWaterEffect trailing a flying ball lives on", Begin<SplashWaterEffect>({}), kLivesOn, kLivesOn,
         [](ObjectBase* e, int) { static_cast<SplashWaterEffect*>(e)->EmitTrail(kPoint, D3DXVECTOR3(0, 0, 1)); }},
        {"PathLight fed every frame lives on", Begin<PathLight>({}), kLivesOn, kLivesOn,
         [](ObjectBase* e, int frame) {
             D3DXVECTOR3 at(static_cast<float>(frame), 0, 0);
             static_cast<PathLight*>(e)->AddSegment(at, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, -1, 0));
         }},
        {"SunGrain held by its ball lives on", Begin<SunGrain>([](SunGrain* e) { e->Start(30.0f, kPoint, 40, 5); }),
         kLivesOn, kLivesOn, {}},
        {"RoundShadow follows its cloud", Begin<RoundShadow>({}, BoardAlpha<RoundShadow>), kLivesOn, kLivesOn,
         [](ObjectBase* e, int frame) {
             D3DXVECTOR3 cloud(static_cast<float>(frame), 40, 0);
             static_cast<RoundShadow*>(e)->Place(cloud, D3DXVECTOR3(0, 1, 0), 40);
         }},
        {"SunAura turns with its ball", Begin<SunAura>(Initialized<SunAura>), kLivesOn, kLivesOn, {}},
        {"RainBoard falls as long as its area", Begin<RainBoard>(Initialized<RainBoard>), kLivesOn, kLivesOn, {}},
        {"BlackRainEffect falls as long as its area", Begin<BlackRainEffect>(Initialized<BlackRainEffect>), kLivesOn,
         kLivesOn, {}},
    };
}

TEST_F(Lives, EachEffectShowsFadesAndEndsAsItsKindDoes) {
    constexpr int kWatch = 300;
    for (const Life& life : AllLives()) {
        SCOPED_TRACE(life.name);
        GameContext::Instance().objects->ClearAll();
        std::function<int()> alpha;
        ObjectBase* effect = life.start(*this, alpha);
        int peak = -1;
        int previous = -1;
        bool fading = false;
        int end = kWatch + 1;
        for (int frame = 1; frame <= kWatch; ++frame) {
            if (life.feed) life.feed(effect, frame);
            Frame();
            if (!Alive(effect)) {
                end = frame;
                break;
            }
            int now = alpha();
            if (now < 0) continue;
            // Once it has started to fade it never brightens again.
            if (previous >= 0 && now < previous) fading = true;
            if (fading) {
                EXPECT_LE(now, previous) << "frame " << frame;
            }
            peak = std::max(peak, now);
            previous = now;
        }
        if (life.firstEnd == kLivesOn) {
            EXPECT_EQ(end, kWatch + 1) << "an owned effect ends only when its owner says";
        } else {
            EXPECT_GE(end, life.firstEnd);
            EXPECT_LE(end, life.lastEnd);
            if (peak >= 0) {
                EXPECT_GT(peak, 0) << "it showed before it ended";
            }
        }
    }
}

// The records are made at the start: a frame of update and draw asks for no memory, however
// long the effect has been running.
TEST_F(Lives, NoEffectAllocatesInItsFrames) {
    for (const Life& life : AllLives()) {
        SCOPED_TRACE(life.name);
        GameContext::Instance().objects->ClearAll();
        std::function<int()> alpha;
        ObjectBase* effect = life.start(*this, alpha);
        int frames = life.firstEnd == kLivesOn ? 60 : life.firstEnd - 1;
        for (int frame = 1; frame <= frames; ++frame) {
            long before = ThreadAllocationCount();
            if (life.feed) life.feed(effect, frame);
            effect->Update();
            effect->Draw();
            // The first mesh draw of a run sets up the shader's own records.
            if (frame > 1) {
                EXPECT_EQ(ThreadAllocationCount(), before) << "frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace effects_test
