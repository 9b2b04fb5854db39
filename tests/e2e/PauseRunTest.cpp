#include <gtest/gtest.h>

#include <string>

#include "RunFixture.h"

namespace {

using PauseRun = e2e::RunFixture;

// The mean colour of a rectangle, as {r, g, b}.
std::vector<double> Mean(const e2e::Picture& picture, int left, int top, int right, int bottom) {
    std::vector<double> sum(3, 0);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            for (int c = 0; c < 3; ++c) sum[c] += picture.At(x, y)[c];
        }
    }
    for (double& s : sum) s /= (right - left) * (bottom - top);
    return sum;
}

// In play, a script that asks for the pause has it as a player does: Escape holds everything as
// it was, the menu shows over the last picture, and Escape again goes on.
TEST_F(PauseRun, EscapeFreezesThePlayExactlyAndEscapeGoesOn) {
    const std::string script =
        "use pause\n"
        "10 press Return\n"
        "220-700 hold Up\n"  // walking when the pause comes, and after it
        "300 press Escape\n"
        "650 press Escape\n";
    ASSERT_EQ(e2e::RunScript(dir, script, {299, 302, 602, 700}, 700, nullptr,
                             {"--capture", "299:" + Capture(299), "--capture", "400:" + Capture(400)}),
              0);
    EXPECT_EQ(e2e::JsonString(State(302), "menu"), "pause");
    EXPECT_EQ(e2e::WithoutFrame(State(302)), e2e::WithoutFrame(State(602))) << "300 frames apart, nothing moved";
    EXPECT_NE(e2e::WithoutFrame(State(299)), e2e::WithoutFrame(State(302))) << "the boy walked up to it";
    EXPECT_EQ(e2e::JsonString(State(700), "menu"), "");
    EXPECT_GT(e2e::JsonVector3(State(700), "position")[2], e2e::JsonVector3(State(602), "position")[2] + 5)
        << "walking again";

    // The paused picture is the play's, darkened, with the menu's panel in the middle.
    e2e::Picture play = Captured(299);
    e2e::Picture paused = Captured(400);
    std::vector<double> before = Mean(play, 0, 600, 300, 720);
    std::vector<double> after = Mean(paused, 0, 600, 300, 720);
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(after[c], before[c] * 0.75) << "darkened";
        EXPECT_GT(after[c], before[c] * 0.35) << "but still seen";
    }
    std::vector<double> panel = Mean(paused, 420, 470, 860, 495);
    EXPECT_LT(panel[0], 60);
    EXPECT_GT(panel[2], panel[0]) << "the panel's deep blue";
}

// A loss of the window's focus pauses too, in any run; a script sends it with "focus lost".
TEST_F(PauseRun, LosingTheFocusPauses) {
    const std::string script = "10 press Return\n220-700 hold Up\n300 focus lost\n";
    ASSERT_EQ(e2e::RunScript(dir, script, {302, 602}, 602, nullptr), 0);
    EXPECT_EQ(e2e::JsonString(State(302), "menu"), "pause");
    EXPECT_EQ(e2e::WithoutFrame(State(302)), e2e::WithoutFrame(State(602)));
}

// "Back to title" leaves the play as Escape did before there was a pause; and a script that does
// not ask for the pause keeps that Escape.
TEST_F(PauseRun, BackToTitleAndTheScriptsOwnEscape) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"the pause's last line",
         "use pause\n10 press Return\n300 press Escape\n304 press Down\n306 press Down\n"
         "308 press Return\n"},
        {"a pad's Start, then the mouse",
         "use pause\n1 pad plug\n10 pad press start\n300 pad press start\n"
         "304-310 mouse 640 456\n308 press LButton\n"},
        {"a script's own Escape", "10 press Return\n308 press Escape\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(e2e::RunScript(dir, c.script, {307, 309}, 309, nullptr), 0) << c.name;
        EXPECT_EQ(Field(307, "scene"), 2) << c.name;
        EXPECT_EQ(Field(309, "scene"), 1) << c.name << ": " << State(309);
    }
}

// The options screen over the pause; what it changes holds when the play goes on.
TEST_F(PauseRun, TheOptionsScreenOpensOverThePause) {
    const std::string script =
        "use pause\n10 press Return\n300 press Escape\n304 press Down\n306 press Return\n"
        "310 press Down\n312 press Down\n314 press Down\n316 press Down\n318 press Down\n320 press Right\n"
        "330 press Escape\n340 press Escape\n350-380 hold D\n";
    ASSERT_EQ(e2e::RunScript(dir, script, {325, 335, 349, 380}, 380, nullptr, {"--capture", "325:" + Capture(325)}), 0);
    EXPECT_EQ(e2e::JsonString(State(325), "menu"), "options");
    EXPECT_EQ(e2e::JsonString(State(335), "menu"), "pause");
    EXPECT_LT(e2e::Degrees(Field(380, "cameraYaw") - Field(349, "cameraYaw")), -10)
        << "D turns the camera the other way now";
    e2e::Picture options = Captured(325);
    EXPECT_LT(Mean(options, 200, 40, 1080, 680)[0], 80) << "the options' panel";
}

}  // namespace
