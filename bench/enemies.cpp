// A busy area's enemies against the 16 ms frame: around the boy in area 0, 20 rain clouds storm
// (thunder, rain curtains cut by the ground and hurting him, splashes), with the world's update,
// the end-of-frame deletions and the draws (puffs posed, boards sent to the null device).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchDisplay.h"
#include "BenchPlay.h"
#include "enemies/RainCloud.h"

namespace {

constexpr int kClouds = 20;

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

// Every cloud storms for as long as the benchmark runs.
void KeepStorming(const std::vector<RainCloud*>& clouds) {
    for (RainCloud* cloud : clouds) {
        cloud->state = RainCloud::Alerted | RainCloud::Storming | RainCloud::Cruising;
        cloud->timer = std::min(cloud->timer, 100);
    }
}

void EnemiesAroundTheBoy(benchmark::State& state) {
    PlayerBoy* boy = StartBenchPlay(state, 0);
    if (boy == nullptr) return;
    GameContext& context = GameContext::Instance();
    std::vector<RainCloud*> clouds;
    PlaceClouds(*boy, clouds);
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
BENCHMARK(EnemiesAroundTheBoy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
