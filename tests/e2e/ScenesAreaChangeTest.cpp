/*
 * Walks the boy into a changer by script and checks the hundred frames that follow: the event, the
 * loss of control, the switch of area and the fade. A first run writes the state of each frame
 * from kFirst to kLast, and the test finds in them the frame of the touch. A second run with the
 * same script and data takes pictures at frames counted from that touch, so the test relies on
 * both runs going alike frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// The first stage with area 1's entrance 0 turned to face +x, so that the camera has to turn.
const char* const kArea1 =
    "sphere,1\n"
    "changer,20,0,0,0,0,20,0,0,0,0,20,0,0,36,282,1,2,0\n"
    "changer,20,0,0,0,0,20,0,0,0,0,20,0,0,6,-292,1,0,1\n"
    "entrance,0,0,-1,0,0,1,0,0,1,0,0,0,0,2,-260,1,0\n"
    "entrance,-1,0,0,0,0,1,0,0,0,0,-1,0,0,32,250,1,1\n";

constexpr int kFirst = 850;  // the boy walks up the path to the changer at its end
// The script in the test holds Up until this same frame, written there as a plain number: change
// both together.
constexpr int kLast = 1050;

class ScenesAreaChange : public ::testing::Test {
protected:
    // A skip here also keeps the test's body from running, so dir is never used while empty.
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string State(int frame) const { return e2e::ReadText(e2e::StatePath(dir, frame)); }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(State(frame), key); }
    bool InEvent(int frame, const std::string& event) const { return e2e::InEvent(State(frame), event); }
    std::string Capture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }
    // The mean of red, green and blue over the whole capture, 0 to 255, stepping four bytes a
    // pixel and leaving alpha out; -1 when the picture cannot be loaded.
    double Brightness(int frame) const {
        e2e::Picture picture;
        if (!e2e::LoadPicture(Capture(frame), picture)) return -1;
        double sum = 0;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            sum += (picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2]) / 3.0;
        }
        return sum / (picture.rgba.size() / 4);
    }

    std::string dir;
};

TEST_F(ScenesAreaChange, TheChangerFadesOutSwitchesAndFadesInWithTheBoyAtTheEntranceFacedByTheCamera) {
    std::string data = e2e::QuietStageData(dir);
    e2e::ReplaceText(data + "/Stage/Area/area1.txt", kArea1);
    std::vector<int> frames;
    for (int f = kFirst; f <= kLast; ++f) frames.push_back(f);
    const std::string script = "10 press Return\n200-1050 hold Up\n";
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, frames, kLast, &log, {"--data", data}), 0) << log;

    int touched = 0;
    // Stops at the first frame in the event; touched stays 0 when there is none, which the next
    // check refuses.
    for (int f = kFirst; f <= kLast && touched == 0; ++f) {
        if (InEvent(f, "ChangeAreaEvent")) touched = f;
    }
    // Strictly after kFirst, because the frame before the touch is read too and needs a state
    // file.
    ASSERT_GT(touched, kFirst) << "the boy reaches the changer: " << State(kLast);
    ASSERT_LT(touched + 101, kLast);
    double yawBefore = Field(touched - 1, "cameraYaw");
    for (int f = touched; f < touched + 100; ++f) {
        EXPECT_TRUE(InEvent(f, "ChangeAreaEvent")) << f;
        EXPECT_EQ(Field(f, "control"), 0) << f;
        // With a touch in frame 900, area 0 lasts through 949, area 1 begins in 950 and the event
        // is over in 1000.
        EXPECT_EQ(Field(f, "area"), f < touched + 50 ? 0 : 1) << f << ": the switch comes with the screen black";
    }
    EXPECT_TRUE(InEvent(touched + 100, "NoneGameEvent"));
    EXPECT_EQ(Field(touched + 100, "control"), 1);

    // The new boy stands at entrance 0 of area 1, facing +x, with his life.
    std::string arrived = State(touched + 50);
    EXPECT_NE(arrived.find("\"position\":[0,"), std::string::npos) << arrived;
    EXPECT_NE(arrived.find(",-260],\"facing\":[1,0,"), std::string::npos) << arrived;
    EXPECT_EQ(Field(touched + 50, "life"), Field(touched - 1, "life"));
    // The absolute value lets the yaw differ by 90 in either direction.
    EXPECT_NEAR(std::fabs(Field(touched + 51, "cameraYaw") - yawBefore), 90, 1) << "the camera turns the boy's way";

    // Dark at the switch, clear again once the event is over: the same run again, with pictures.
    std::vector<std::string> captures = {"--data", data};
    // These frames are known only once the first run has been read, hence the second run.
    for (int f : {touched - 1, touched + 25, touched + 50, touched + 75, touched + 100}) {
        captures.insert(captures.end(), {"--capture", std::to_string(f) + ":" + Capture(f)});
    }
    ASSERT_EQ(e2e::RunScript(dir, script, {}, touched + 100, &log, captures), 0) << log;
    double before = Brightness(touched - 1);
    EXPECT_LT(Brightness(touched + 25), before * 0.7);
    EXPECT_LT(Brightness(touched + 50), 1.5);
    EXPECT_LT(Brightness(touched + 75), Brightness(touched + 100));
    EXPECT_GT(Brightness(touched + 100), 20);
}

}  // namespace
