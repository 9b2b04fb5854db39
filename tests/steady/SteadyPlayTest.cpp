#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "AllocationCount.h"
#include "ScriptedGame.h"
#include "../e2e/GameRun.h"
#include "app/GameApp.h"
#include "app/GameContext.h"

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

TEST(SteadyPlay, AFrameOfPlayAllocatesNothingAfterTheWarmUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer world objects do not reuse memory, so that a use after delete shows";
#endif
    RunOptions options;
    options.frames = kLast;
    ScriptedGame game;
    // The first layout's area 0, houses and the Skylid only: both rounds meet the same world.
    ASSERT_TRUE(game.Start(Play(), options, std::getenv("DISPLAY") != nullptr,
                           e2e::QuietStageData(e2e::ScratchDir("steady"))));
    std::ostringstream allocating;
    int frames = 0;
    for (int frame = 1; frame <= kLast; ++frame) {
        long before = AllocationCount();
        ASSERT_TRUE(GameApp::Instance().RunFrame());
        long made = AllocationCount() - before;
        if (frame > kWarmUp && made != 0) {
            ++frames;
            allocating << " " << frame << ":" << made;
        }
    }
    EXPECT_EQ(GameContext::Instance().sceneManager->Current()->SceneNumber(), 2) << "still playing";
    EXPECT_EQ(frames, 0) << (game.Drawn() ? "drawn" : "headless") << " frames that allocated (frame:count):"
                         << allocating.str();
}

}  // namespace
