/*
 * Plays a script that works a virtual gamepad, writes the state at chosen frames and compares
 * positions between them, to see that the stick, the jump button and the d-pad move the boy and
 * that unplugging releases what was held. It runs on QuietStageData, so the stage's enemies can't
 * disturb the distances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// A pad plugged in through SDL's virtual joystick: Start leaves the title, the left stick
// walks, south jumps; pulled out while the d-pad is held, the boy stops.
const char* const kScript =
    "5 pad plug\n"
    "10 pad press start\n"
    "220-260 pad axis lefty -32767\n"
    "280-300 pad hold a\n"
    "320-420 pad hold dpup\n"
    "340 pad unplug\n";

TEST(GamepadRun, StartsTheTitleWalksJumpsAndLetsGoWhenPulledOut) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string dir = e2e::ScratchDir("gamepad");
    // The frames sit around the script's lines: 215 and 262 on either side of the stick's 220-260,
    // 290 during the jump's hold, 330 before the unplug at 340. The last pair starts at 365, which
    // leaves him 25 frames to slow down, and ends at 420, the last frame of the script's dpup
    // hold.
    const std::vector<int> frames = {9, 198, 215, 262, 290, 330, 365, 420};
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, kScript, frames, 420, &log, {"--data", e2e::QuietStageData(dir)}), 0) << log;
    auto state = [&](int frame) { return e2e::ReadText(e2e::StatePath(dir, frame)); };
    auto position = [&](int frame) { return e2e::JsonVector3(state(frame), "position"); };

    EXPECT_EQ(e2e::JsonNumber(state(9), "scene"), 1);
    EXPECT_EQ(e2e::JsonNumber(state(198), "scene"), 2) << "Start on the title starts the play";
    ASSERT_EQ(position(215).size(), 3u) << state(215);
    ASSERT_EQ(position(262).size(), 3u) << state(262);
    double walked = std::hypot(position(262)[0] - position(215)[0], position(262)[2] - position(215)[2]);
    EXPECT_GT(walked, 10.0) << "the stick walks him";
    EXPECT_GT(position(290)[1], position(262)[1] + 2.0) << "south jumps";
    double beforeUnplug = std::hypot(position(330)[0] - position(262)[0], position(330)[2] - position(262)[2]);
    EXPECT_GT(beforeUnplug, 1.0) << "the d-pad walks him";
    double afterUnplug = std::hypot(position(420)[0] - position(365)[0], position(420)[2] - position(365)[2]);
    EXPECT_LT(afterUnplug, 1e-3) << "the pulled-out pad's Up came up: he slows to a stop";
}

}  // namespace
