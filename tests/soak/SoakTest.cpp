#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <malloc.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedGame.h"
#include "../e2e/GameRun.h"
#include "app/GameApp.h"
#include "app/GameContext.h"
#include "platform/InputScript.h"
#include "platform/InputSource.h"
#include "stage/Stage.h"
#include "velokit/ResourceCache.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of live heap bytes (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Seeded random but valid input through every scene: the editor first (it is reached only at
// start; M and Enter, which save, are never pressed), then the title and play again and again, each
// play left with Escape, some of them a long walk that crosses into the next area. By default
// 10,000 frames; DRIZZLE_SOAK_FRAMES asks for more (100,000 for the long soak by hand).
// DRIZZLE_SOAK_DRAW=1 draws on a hidden window instead of the device that draws nothing.

constexpr const char* kPlayKeys[] = {"Left", "Up", "Right", "Down", "Space", "X", "Z", "W", "S", "A", "D"};
constexpr const char* kEditorKeys[] = {"Left", "Up", "Right", "Down", "W", "S", "A", "D", "Q", "E", "Z", "X", "F",
                                       "B", "C", "L", "P", "V", "Space", "G", "T", "F1", "Control", "Y"};

int Frames() {
    const char* text = std::getenv("DRIZZLE_SOAK_FRAMES");
    int frames = text != nullptr ? std::atoi(text) : 0;
    return frames > 0 ? frames : 10000;
}

// Live heap bytes as the allocator counts them (under AddressSanitizer without its quarantine).
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class Script {
public:
    explicit Script(std::uint32_t seed) : random(seed) {}

    // Random holds and presses of keys over [from, to).
    void Mash(int from, int to, const char* const* keys, std::size_t count, bool mouse) {
        for (int at = from; at < to;) {
            int length = Between(1, 40);
            const char* key = keys[Between(0, static_cast<int>(count) - 1)];
            int end = std::min(to - 1, at + length);
            if (Between(0, 3) == 0) {
                out << at << " press " << key << "\n";
            } else {
                out << at << "-" << end << " hold " << key << "\n";
            }
            if (mouse && Between(0, 5) == 0) {
                out << at << "-" << end << " mouse " << Between(0, 1279) << " " << Between(0, 719) << "\n";
                if (Between(0, 1) == 0) out << at << "-" << end << " hold RButton\n";
                if (Between(0, 2) == 0) out << at << " wheel " << (Between(0, 1) == 0 ? 120 : -120) << "\n";
            }
            at += Between(1, 12);
        }
    }
    void Line(const std::string& line) { out << line << "\n"; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::string Text() const { return out.str(); }

private:
    std::mt19937 random;
    std::ostringstream out;
};

struct Plan {
    std::string script;
    int editorEnd = 0;
};

Plan MakePlan(int frames, std::uint32_t seed) {
    Script script(seed);
    Plan plan;
    plan.editorEnd = std::min(frames, std::max(300, frames / 20));
    script.Mash(2, plan.editorEnd - 5, kEditorKeys, std::size(kEditorKeys), true);
    script.Line(std::to_string(plan.editorEnd) + " press Escape");
    // Each play: Return on the title, then either a long walk up the path (the first area's
    // changer lies at its end) or random play, then Escape back to the title.
    int at = plan.editorEnd + 30;
    for (int round = 0; at + 400 < frames; ++round) {
        script.Line(std::to_string(at) + " press Return");
        int playStart = at + 200;
        int playEnd = std::min(frames - 10, playStart + script.Between(400, 2400));
        if (round % 3 == 1) {
            script.Line(std::to_string(playStart) + "-" + std::to_string(playEnd) + " hold Up");
        } else {
            script.Mash(playStart, playEnd, kPlayKeys, std::size(kPlayKeys), false);
        }
        script.Line(std::to_string(playEnd + 2) + " press Escape");
        at = playEnd + 40;
    }
    plan.script = script.Text();
    return plan;
}

TEST(Soak, RandomInputThroughEveryScenePlaysOnWithTheHeapFlat) {
    const int frames = Frames();
    const std::uint32_t seed = 20261218;
    Plan plan = MakePlan(frames, seed);
    RunOptions options;
    options.seed = seed;
    GameContext::Instance().SetSeedOverride(seed);
    GameContext::Instance().SetStartInEditor(true);
    const char* draw = std::getenv("DRIZZLE_SOAK_DRAW");
    ScriptedGame game;
    // The first layout, where a walk straight up the middle of area 0 reaches its changer.
    ASSERT_TRUE(game.Start(plan.script, options, draw != nullptr && std::string(draw) == "1",
                           e2e::QuietStageData(e2e::ScratchDir("soak"))));
    const bool drawn = game.Drawn();
    GameApp& app = GameApp::Instance();

    // The heap in play, sampled every frame and keyed by the area and the number of meshes and
    // textures in the caches (which keep what they load until the end): for each key that the
    // run holds long enough, the median of its later half may not stand above its earlier half.
    std::vector<int> scenesSeen(5, 0);
    std::vector<int> areasSeen(8, 0);
    std::map<std::pair<int, std::size_t>, std::vector<std::size_t>> heapByState;
    const Velokit::ResourceCache& cache = Velokit::ResourceCache::Instance();
    for (int frame = 1; frame <= frames; ++frame) {
        ASSERT_TRUE(app.RunFrame()) << "the game ended at frame " << frame;
        const SceneBase* scene = GameContext::Instance().sceneManager->Current();
        ASSERT_NE(scene, nullptr);
        int number = scene->SceneNumber();
        if (frame == plan.editorEnd + 1 && number == 4) {
            // The editor asked before dropping what the keys changed: Escape again leaves.
            InputScript script;
            std::string error;
            ASSERT_TRUE(script.Parse(plan.script + std::to_string(frame + 1) + " press Escape\n", error)) << error;
            InputSource::Instance().UseScript(script);
        }
        if (number >= 0 && number < 5) ++scenesSeen[number];
        if (number != 2) continue;
        int area = GameContext::Instance().stage->CurrentArea();
        if (area >= 0 && area < 8) ++areasSeen[area];
        heapByState[{area, cache.meshes.size() + cache.textures.size()}].push_back(HeapInUse());
    }
    game.Stop();

    EXPECT_GT(scenesSeen[4], 0) << "the editor";
    EXPECT_GT(scenesSeen[1], 0) << "the title";
    EXPECT_GT(scenesSeen[2], 0) << "the play";
    EXPECT_GT(areasSeen[1], 0) << "a walk reached the second area";
    // Effects come and go, so the heap wobbles; it must not grow with the length of the run.
    int compared = 0;
    for (const auto& [state, samples] : heapByState) {
        if (samples.size() < 1000) continue;
        ++compared;
        std::size_t half = samples.size() / 2;
        std::vector<std::size_t> early(samples.begin() + 300, samples.begin() + half);
        std::vector<std::size_t> late(samples.begin() + half, samples.end());
        std::nth_element(early.begin(), early.begin() + early.size() / 2, early.end());
        std::nth_element(late.begin(), late.begin() + late.size() / 2, late.end());
        std::size_t earlyMedian = early[early.size() / 2], lateMedian = late[late.size() / 2];
        EXPECT_LE(lateMedian, earlyMedian + earlyMedian / 50 + (1u << 20))
            << "area " << state.first << " with " << state.second << " cached: heap " << earlyMedian << " then "
            << lateMedian;
        std::printf("soak: %d frames (%s), area %d with %zu cached, %zu play frames: heap %zu then %zu bytes\n",
                    frames, drawn ? "drawn" : "headless", state.first, state.second, samples.size(), earlyMedian,
                    lateMedian);
    }
    EXPECT_GT(compared, 0) << "a state of play held long enough to compare";
}

}  // namespace
