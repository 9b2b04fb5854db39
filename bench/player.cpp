// The boy's share of a frame against the 16 ms budget: walking and turning through area 0 with
// the Skylid open, his input, update (ground, walls, houses, items, shield) and draw (animation
// and skinning on the null device), with the camera following.
#include <benchmark/benchmark.h>

#include "BenchPlay.h"
#include "app/KeyInput.h"
#include "platform/InputSource.h"
#include "player/Skylid.h"

namespace {

void BoyFrame(benchmark::State& state) {
    PlayerBoy* boy = StartBenchPlay(state, PlayerBoy::SkylidClosed);
    if (boy == nullptr) return;
    GameContext& context = GameContext::Instance();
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
