/*
 * Plays the game from a key script and judges the run by the state saved at chosen frames and by
 * the text of the log. Each test first prepares a data directory, then calls RunScript, which must
 * return 0 before any state is read. Field then picks one number out of a frame's JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

class StageRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from here and keeps the test body from running, so no test sees an
        // empty dir.
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string State(int frame) const { return e2e::StatePath(dir, frame); }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(e2e::ReadText(State(frame)), key); }

    std::string dir;
};

TEST_F(StageRun, APlayBeginsInAreaZeroWithItsHousesAndLeavesNothingBehind) {
    std::string log;
    // Frame 259 is the last before Escape, and 260 must already show the other scene.
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n260 press Escape\n", {198, 259, 260}, 262, &log,
                             {"--data", e2e::QuietStageData(dir)}),
              0)
        << log;
    for (int frame : {198, 259}) {
        EXPECT_EQ(Field(frame, "scene"), 2);
        EXPECT_EQ(Field(frame, "area"), 0);
        EXPECT_EQ(Field(frame, "entrance"), 0);
        EXPECT_EQ(Field(frame, "obstacles"), 3) << e2e::ReadText(State(frame));
    }
    EXPECT_EQ(Field(260, "scene"), 1);
    EXPECT_EQ(Field(260, "obstacles"), 0);
    EXPECT_EQ(log.find("line skipped"), std::string::npos) << log;
}

TEST_F(StageRun, ABrokenStageFileIsReportedAndTheRestOfItLoads) {
    std::string data = e2e::LinkedData(dir);
    // A good row has 17 fields: the name and 16 matrix values, here unrotated with x at 30.
    const std::string house = "mobHouse,1,0,0,0,0,1,0,0,0,0,1,0,30,0,0,1\n";
    e2e::ReplaceText(data + "/Stage/Area/area0.txt", "sphere,0\nchanger,1,2,3\n\nentrance,1,0,0\n");
    // Rows 1, 3 and 5 are good and give the three obstacles expected below. In row 2 the name
    // counts as field 1, which makes "one" field 12.
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt",
                     house + "mobHouse,1,0,0,0,0,1,0,0,0,0,one,0,30,0,0,1\n" + house + "mobHouse,1\n" + house);

    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {250}, 250, &log, {"--data", data}), 0) << log;
    EXPECT_EQ(Field(250, "scene"), 2);
    EXPECT_EQ(Field(250, "obstacles"), 3);
    for (const char* message : {"Stage/Area/area0.txt:2: line skipped: changer needs 19 fields, found 4",
                                "Stage/Area/area0.txt:4: line skipped: entrance needs 18 fields, found 4",
                                "Stage/Objects/objects0.txt:2: line skipped: field 12 \"one\" is not a number",
                                "Stage/Objects/objects0.txt:4: line skipped: mobHouse needs 17 fields, found 2"}) {
        EXPECT_NE(log.find(message), std::string::npos) << message << "\n" << log;
    }
}

}  // namespace
