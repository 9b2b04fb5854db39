#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "AllocationCount.h"
#include "ScriptedGame.h"
#include "../e2e/GameRun.h"
#include "app/GameApp.h"
#include "app/GameContext.h"
#include "stage/Stage.h"

namespace {

// The real frame loop over the first area: after the start, the same round of moves twice, a
// walk with turns, jumps, the Skylid opened and closed, held up and swung. The first round
// makes every object and state the moves need; the second must allocate nothing. Drawn on a
// hidden window when there is a display.
constexpr int kRound = 320;
constexpr int kFirstRound = 300;
constexpr int kWarmUp = kFirstRound + kRound;
constexpr int kLast = kFirstRound + 2 * kRound;

std::string Play() {
    std::ostringstream script;
    script << "10 press Return\n" << kFirstRound << "-" << kLast << " hold Up\n";
    for (int at : {kFirstRound, kFirstRound + kRound}) {
        script << at + 20 << "-" << at + 60 << " hold Left\n"
               << at + 80 << " press Space\n"
               << at + 120 << " press X\n"
               << at + 160 << "-" << at + 190 << " hold Z\n"
               << at + 200 << " press X\n"
               << at + 220 << " press Z\n"
               << at + 250 << "-" << at + 280 << " hold Right\n"
               << at + 290 << " press Space\n";
    }
    return script.str();
}

// Runs every frame of the play in the data folder and lists those after the warm-up that
// allocated, as " frame:count"; empty when none did. The play must end in the given area.
std::string AllocatingFrames(const RunOptions& options, const std::string& data, int area, bool& drawn) {
    ScriptedGame game;
    if (!game.Start(Play(), options, std::getenv("DISPLAY") != nullptr, data)) {
        ADD_FAILURE() << "the game did not start";
        return "";
    }
    drawn = game.Drawn();
    std::ostringstream allocating;
    for (int frame = 1; frame <= kLast; ++frame) {
        long before = AllocationCount();
        if (!GameApp::Instance().RunFrame()) {
            ADD_FAILURE() << "the game ended at frame " << frame;
            break;
        }
        long made = AllocationCount() - before;
        if (frame > kWarmUp && made != 0) allocating << " " << frame << ":" << made;
    }
    EXPECT_EQ(GameContext::Instance().sceneManager->Current()->SceneNumber(), 2) << "still playing";
    EXPECT_EQ(GameContext::Instance().stage->CurrentArea(), area);
    return allocating.str();
}

TEST(SteadyPlay, AFrameOfPlayAllocatesNothingAfterTheWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer world objects do not reuse memory, so that a use after delete shows";
#endif
    RunOptions options;
    options.frames = kLast;
    bool drawn = false;
    // The first layout's area 0, houses and the Skylid only: both rounds meet the same world.
    std::string frames = AllocatingFrames(options, e2e::QuietStageData(e2e::ScratchDir("steady")), 0, drawn);
    EXPECT_EQ(frames, "") << (drawn ? "drawn" : "headless") << " frames that allocated (frame:count)";
}

// The stage as committed, entered in its second area: rain clouds flashing thunder and
// raining, rain-men throwing water, insects, sun materials. The boy walks there from the
// start, the changer of area 0 moved under his feet.
TEST(SteadyPlay, AFrameAmongCloudsRainMenAndInsectsAllocatesNothingAfterTheWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer world objects do not reuse memory, so that a use after delete shows";
#endif
    std::string data = e2e::LinkedData(e2e::ScratchDir("steady-enemies"));
    std::string area0 = data + "/Stage/Area/area0.txt";
    std::istringstream lines(e2e::ReadText(area0));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("changer,", 0) != 0) kept += line + "\n";
    }
    e2e::ReplaceText(area0, kept + "changer,20,0,0,0,0,20,0,0,0,0,20,0,0,2,-260,1,1,0\n");
    RunOptions options;
    options.frames = kLast;
    bool drawn = false;
    GameContext::Instance().SetSeedOverride(5);
    std::string frames = AllocatingFrames(options, data, 1, drawn);
    GameContext::Instance().SetSeedOverride(std::nullopt);
    EXPECT_EQ(frames, "") << (drawn ? "drawn" : "headless") << " frames that allocated (frame:count)";
}

// The scene drawn smaller and scaled up under the HUD: its own target was made at the start.
TEST(SteadyPlay, AtHalfScaleAFrameOfPlayAllocatesNothingAfterTheWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer world objects do not reuse memory, so that a use after delete shows";
#endif
    RunOptions options;
    options.frames = kLast;
    options.renderScale = 0.5f;
    bool drawn = false;
    std::string frames = AllocatingFrames(options, e2e::QuietStageData(e2e::ScratchDir("steady-half")), 0, drawn);
    EXPECT_EQ(frames, "") << (drawn ? "drawn" : "headless") << " frames that allocated (frame:count)";
}

}  // namespace
