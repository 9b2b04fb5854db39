#pragma once
// The play as the benchmarks run it: area 0 on the headless device, with the boy at its entrance.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "player/PlayerBoy.h"

// The spawned boy with the given state bits; null (and the benchmark skipped) without a device.
inline PlayerBoy* StartBenchPlay(benchmark::State& state, std::uint32_t boyBits) {
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    RunOptions options;
    options.noPace = true;
    if (!GameApp::Instance().InitializeHeadless(options)) {
        state.SkipWithError("no device");
        return nullptr;
    }
    GameContext& context = GameContext::Instance();
    context.Initialize();
    context.stage->Start();
    context.player->boy = CreateZeroFilled<PlayerBoy>();
    context.player->boy->state |= boyBits;
    context.player->Spawn();
    return context.player->boy;
}
