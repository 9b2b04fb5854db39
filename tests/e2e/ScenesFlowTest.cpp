/*
 * Checks the ways between the title and the play: Enter starts it, Escape ends the program from
 * the title and leads back to the title from the play. Each test runs a script and reads the state
 * files of a few frames on either side of the expected change, so an early or a late change both
 * fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

class ScenesFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Runs the script with state files at the given frames; returns the exit status.
    int Run(const std::string& script, const std::vector<int>& stateFrames, int frames, std::string* log) {
        return e2e::RunScript(dir, script, stateFrames, frames, log);
    }
    std::string State(int frame) const { return e2e::StatePath(dir, frame); }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(e2e::ReadText(State(frame)), key); }

    std::string dir;
};

TEST_F(ScenesFlow, EnterOnTheTitleStartsThePlayIn189FramesWhateverElseIsPressed) {
    // One press alone, then further presses of Enter and Escape scattered up to frame 197, then
    // Enter held: none may hasten, delay or cancel the start.
    const char* scripts[] = {
        "10 press Return\n",
        "10 press Return\n11 press Return\n40 press Escape\n100 press Return\n150 press Escape\n197 press Return\n",
        "10-60 hold Return\n",
    };
    for (const char* script : scripts) {
        std::string log;
        // The frame of the press counts as the first of the 189: 10 + 188 = 198, so 197 must still
        // be the title.
        ASSERT_EQ(Run(script, {9, 197, 198}, 198, &log), 0) << log;
        EXPECT_EQ(Field(9, "scene"), 1) << script;
        EXPECT_EQ(Field(197, "scene"), 1) << script;
        EXPECT_EQ(Field(198, "scene"), 2) << script;
        EXPECT_NE(e2e::ReadText(State(198)).find("\"event\":\"GameStartEvent\""), std::string::npos) << script;
        EXPECT_EQ(Field(198, "hud"), 3) << "the life bar, the sun counter and the hint line";
        EXPECT_EQ(Field(198, "sunCount"), 0);
    }
}

TEST_F(ScenesFlow, EscapeOnTheTitleEndsTheProgramAtOnce) {
    std::string log;
    // The limit of 500 frames lies far beyond the press, so a game that ignored Escape would go on
    // to write the file of frame 6.
    EXPECT_EQ(Run("5 press Escape\n", {5, 6}, 500, &log), 0) << log;
    EXPECT_EQ(Field(5, "scene"), 1);
    EXPECT_TRUE(e2e::ReadText(State(6)).empty()) << "no frame after the one with Escape";
}

TEST_F(ScenesFlow, EscapeInPlayReturnsToTheTitleWithThePlayGone) {
    std::string log;
    ASSERT_EQ(Run("10 press Return\n260 press Escape\n", {259, 260, 300}, 300, &log), 0) << log;
    EXPECT_EQ(Field(259, "scene"), 2);
    // The start event is over and the boy can be steered, so the Escape comes in ordinary play.
    EXPECT_NE(e2e::ReadText(State(259)).find("\"event\":\"NoneGameEvent\""), std::string::npos);
    EXPECT_EQ(Field(259, "control"), 1);
    // Frame 260 shows the play gone in the very frame of the press, 300 that it stays gone.
    for (int frame : {260, 300}) {
        std::string state = e2e::ReadText(State(frame));
        EXPECT_EQ(Field(frame, "scene"), 1) << state;
        EXPECT_NE(state.find("\"event\":null"), std::string::npos) << state;
        EXPECT_NE(state.find("\"player\":null"), std::string::npos) << state;
        EXPECT_EQ(Field(frame, "hud"), 0) << state;
        EXPECT_EQ(Field(frame, "characters"), 0) << state;
        EXPECT_EQ(Field(frame, "items"), 0) << state;
    }
}

}  // namespace
