// A busy area's enemies against the 16 ms frame: around the boy in area 0, 20 rain clouds storm
// (thunder, rain curtains cut by the ground and hurting him, splashes), 10 cautious rain-men throw
// water at him and 10 insects chase and shove him, with the world's update, the end-of-frame
// deletions and the draws (puffs and parts posed, boards and meshes sent to the null device).
// The clouds alone and the rain-men and insects alone are measured too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchDisplay.h"
#include "BenchPlay.h"
#include "enemies/CautionRainyManMotion.h"
#include "enemies/FlyInsect.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"

namespace {

constexpr int kClouds = 20;
constexpr int kRainMen = 10;
constexpr int kInsects = 10;

// A ring of points around the boy, at the given height above his feet.
D3DXMATRIX AroundBoy(const PlayerBoy& boy, int i, int count, float distance, float height) {
    float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, boy.world._41 + distance * std::cos(angle), boy.world._42 + height,
                          boy.world._43 + distance * std::sin(angle));
    return place;
}

void PlaceClouds(const PlayerBoy& boy, std::vector<RainCloud*>& clouds) {
    for (int i = 0; i < kClouds; ++i) {
        RainCloud* cloud = CreateZeroFilled<RainCloud>();
        cloud->Initialize(AroundBoy(boy, i, kClouds, 30, 45), false);
        GameContext::Instance().objects->Add(cloud);
        clouds.push_back(cloud);
    }
}

// Rain-men that have called their cloud already: they float at the boy and throw water at him.
void PlaceRainMen(const PlayerBoy& boy) {
    for (int i = 0; i < kRainMen; ++i) {
        RainyMan* man = CreateZeroFilled<RainyMan>();
        man->world = AroundBoy(boy, i, kRainMen, 25, 16);
        man->home = D3DXVECTOR3(man->world._41, man->world._42, man->world._43);
        man->mover = std::make_unique<CautionRainyManMotion>();
        man->cooldown = i * 10;
        GameContext::Instance().objects->Add(man);
    }
}

// Insects whose home is where the boy stands: they hunt him for as long as the benchmark runs.
void PlaceInsects(const PlayerBoy& boy) {
    for (int i = 0; i < kInsects; ++i) {
        FlyInsect* insect = CreateZeroFilled<FlyInsect>();
        insect->world = AroundBoy(boy, i, kInsects, 40, 10);
        insect->home = D3DXVECTOR3(boy.world._41, boy.world._42, boy.world._43);
        GameContext::Instance().objects->Add(insect);
    }
}

// Every cloud storms for as long as the benchmark runs.
void KeepStorming(const std::vector<RainCloud*>& clouds) {
    for (RainCloud* cloud : clouds) {
        cloud->state = RainCloud::Alerted | RainCloud::Storming | RainCloud::Cruising;
        cloud->timer = std::min(cloud->timer, 100);
    }
}

void RunAroundTheBoy(benchmark::State& state, bool withClouds, bool withRainMenAndInsects) {
    PlayerBoy* boy = StartBenchPlay(state, 0);
    if (boy == nullptr) return;
    GameContext& context = GameContext::Instance();
    std::vector<RainCloud*> clouds;
    if (withClouds) PlaceClouds(*boy, clouds);
    if (withRainMenAndInsects) {
        PlaceRainMen(*boy);
        PlaceInsects(*boy);
    }
    ObjectManager& objects = *context.objects;
    // Past the first storm frames, so that the curtains hang to the ground.
    for (int frame = 0; frame < 60; ++frame) {
        KeepStorming(clouds);
        objects.UpdateAll();
        objects.FlushKills();
    }
    for (auto _ : state) {
        KeepStorming(clouds);
        objects.UpdateAll();
        objects.FlushKills();
        for (ObjectBase* object : objects.Lit()) object->Draw();
        for (ObjectBase* object : objects.Unlit()) object->Draw();
        // He stays to be rained on.
        boy->life = 100;
    }
    ReportBudgetShare(state);
    context.Finalize();
}

void EnemiesAroundTheBoy(benchmark::State& state) { RunAroundTheBoy(state, true, true); }
void CloudsAroundTheBoy(benchmark::State& state) { RunAroundTheBoy(state, true, false); }
void RainMenAndInsectsAroundTheBoy(benchmark::State& state) { RunAroundTheBoy(state, false, true); }
BENCHMARK(EnemiesAroundTheBoy)->Unit(benchmark::kMicrosecond);
BENCHMARK(CloudsAroundTheBoy)->Unit(benchmark::kMicrosecond);
BENCHMARK(RainMenAndInsectsAroundTheBoy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
