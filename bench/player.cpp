// The boy's share of a frame against the 16 ms budget: walking and turning through area 0 with
// the Skylid open, his input, update (ground, walls, houses, items, shield) and draw (animation
// and skinning on the null device), with the camera following.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "app/ZeroFilled.h"
#include "platform/InputSource.h"
#include "player/PlayerBoy.h"
#include "player/Skylid.h"

namespace {

void BoyFrame(benchmark::State& state) {
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    RunOptions options;
    options.noPace = true;
    if (!GameApp::Instance().InitializeHeadless(options)) {
        state.SkipWithError("no device");
        return;
    }
    GameContext& context = GameContext::Instance();
    context.Initialize();
    context.stage->Start();
    context.player->boy = CreateZeroFilled<PlayerBoy>();
    context.player->boy->state |= PlayerBoy::SkylidClosed;
    context.player->Spawn();
    PlayerBoy* boy = context.player->boy;
    InputScript script;
    std::string error;
    script.Parse("1 press X\n1-100000000 hold Up\n1-100000000 hold Left\n", error);
    InputSource::Instance().UseScript(script);
    int frame = 0;
    for (auto _ : state) {
        InputSource::Instance().BeginFrame(++frame, nullptr);
        KeyInput::Instance().UpdateKeyboard();
        boy->HandleInput();
        context.objects->UpdateAll();
        context.camera->UpdateKeys();
        context.camera->UpdateFollow(boy->GetPosition());
        context.objects->FlushKills();
        boy->Draw();
    }
    // The share of one 16 ms frame, in percent.
    state.counters["percentOf16ms"] =
        benchmark::Counter(16e-5, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    context.Finalize();
}
BENCHMARK(BoyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
