// What loading every sound costs before the first frame, and what a busy frame's sound
// calls cost against the 16 ms frame. Sounds are made here: 1 s of 16-bit mono each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/SoundManager.h"

namespace {

constexpr double kFrameSeconds = 0.016;

void WriteSecondOfTone(const std::filesystem::path& path) {
    std::vector<std::int16_t> samples(44100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(i * 0.07));
    }
    auto le32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    le32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    le32(out, 16);
    le16(out, 1);
    le16(out, 1);
    le32(out, 44100);
    le32(out, 88200);
    le16(out, 2);
    le16(out, 16);
    out.write("data", 4);
    le32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// A data folder in which every sound file of the game exists.
void EnterSoundFolder() {
    static bool made = false;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "drizzle-bench-sound";
    if (!made) {
        std::filesystem::create_directories(dir / SoundManager::kEffectFolder);
        std::filesystem::create_directories(dir / SoundManager::kMusicFolder);
        for (const char* name : SoundManager::kEffectFiles) {
            WriteSecondOfTone(dir / SoundManager::kEffectFolder / name);
        }
        for (const char* name : SoundManager::kMusicFiles) {
            WriteSecondOfTone(dir / SoundManager::kMusicFolder / name);
        }
        made = true;
    }
    std::filesystem::current_path(dir);
    setenv("ALSOFT_DRIVERS", "null", 0);  // a real device when one is asked for
}

void LoadEverySound(benchmark::State& state) {
    EnterSoundFolder();
    SoundManager& sound = SoundManager::Instance();
    for (auto _ : state) {
        sound.Initialize(nullptr);
        state.PauseTiming();
        sound.Release();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadEverySound)->Unit(benchmark::kMillisecond);

// More than the busiest frame of play asks: footsteps, glide, rain on the Skylid, hits, music checks.
void BusyFrameOfSoundCalls(benchmark::State& state) {
    EnterSoundFolder();
    SoundManager& sound = SoundManager::Instance();
    sound.Initialize(nullptr);
    sound.PlayMusic(1);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int effect = 0; effect < SoundManager::kEffectCount; effect += 3) {
            sound.PlayEffect(effect);
        }
        sound.LoopEffect(5);
        sound.StopEffect(5);
        sound.StartEffect(14);
        benchmark::DoNotOptimize(sound.IsMusicPlaying(2));
        benchmark::DoNotOptimize(sound.IsMusicPlaying(3));
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["share_of_frame"] = spent.count() / state.iterations() / kFrameSeconds;
    sound.Release();
}
BENCHMARK(BusyFrameOfSoundCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
