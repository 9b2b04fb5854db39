// A frame of heavy play weather against the 16 ms frame: the rain curtains over the whole
// screen, 40 sparkles and 10 splashes, updated and drawn as the play's unlit pass draws them;
// then the rain alone and the sparkles and splashes alone, to see where the time goes.
// Needs a display; measured on two cores as the game's target machine:
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 env LP_NUM_THREADS=2 build/bench/bench_effects
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>

#include "BenchDisplay.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/SplashRainEffect.h"
#include "effects/SunGrain.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectFactory.h"

namespace {

constexpr int kSparkles = 40;
constexpr int kSplashes = 10;
constexpr int kRain = 1;
constexpr int kSmallEffects = 2;

void RainSparklesAndSplashes(benchmark::State& state) {
    BenchDisplay display(state);
    if (!display.Ready()) return;
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    GameContext& context = GameContext::Instance();
    context.Initialize();
    context.objects->ClearAll();
    // The play's camera: above and behind, looking a little down at the ground ahead.
    Velokit::Camera& camera = *context.camera;
    D3DXMATRIX pitch;
    D3DXMatrixRotationX(&pitch, 20 * 0.017453f);
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, 0, 25, -40);
    camera.world = pitch * place;
    camera.ApplyView();

    int parts = static_cast<int>(state.range(0));
    if (parts & kRain) ObjectFactory::SpawnRain();
    // A sparkle every frame, each living 68: all 40 are up once the effect has run a while.
    auto* sparkles = CreateZeroFilled<SunGrain>();
    sparkles->Start(10.0f, D3DXVECTOR3(0, 12, 0), kSparkles, 0);
    context.objects->Add(sparkles);
    SplashRainEffect* splashes[kSplashes];
    for (int i = 0; i < kSplashes; ++i) {
        splashes[i] = CreateZeroFilled<SplashRainEffect>();
        context.objects->Add(splashes[i]);
    }
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    auto frame = [&] {
        for (int i = 0; i < kSplashes && sparkles != nullptr; ++i) splashes[i]->Emit(D3DXVECTOR3(i * 6.0f - 27, 0, 10.0f + i), 1.0f);
        context.objects->UpdateAll();
        context.objects->FlushKills();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF5E6E72u, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        GraphicsDevice::Instance().SetBlendForAlpha(false);
        for (ObjectBase* effect : context.objects->Unlit()) effect->Draw();
        GraphicsDevice::Instance().SetBlendForAlpha(true);
        device->EndScene();
        glFinish();  // the frame counts only once the GPU has drawn it
    };
    if (!(parts & kSmallEffects)) {
        context.objects->Kill(sparkles);
        for (SplashRainEffect* splash : splashes) context.objects->Kill(splash);
        context.objects->FlushKills();
        sparkles = nullptr;
    }
    for (int i = 0; i < 120; ++i) frame();
    int alive = 0;
    if (sparkles != nullptr) {
        for (const SunGrain::Grain& grain : sparkles->grains) alive += grain.alpha > 0 ? 1 : 0;
    }
    for (auto _ : state) frame();
    if (state.iterations() > 0) {
        state.counters["sparkles"] = alive;
        state.counters["splashes"] = sparkles != nullptr ? kSplashes : 0;
        ReportBudgetShare(state);
    }
    context.Finalize();
    Velokit::ResourceCache::Instance().Clear();
}

}  // namespace

BENCHMARK(RainSparklesAndSplashes)
    ->Arg(kRain | kSmallEffects)
    ->Arg(kRain)
    ->Arg(kSmallEffects)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_MAIN();
