#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Area 0 with only the enemies a test places, the boy at its entrance (0, 2, -260) facing +z.
class EnemiesRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    int Play(const std::string& objects, const std::string& script, const std::vector<int>& states, int frames,
             const std::vector<int>& captures, std::string* log) {
        std::string data = e2e::LinkedData(dir);
        e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", objects);
        std::vector<std::string> extra = {"--data", data};
        for (int f : captures) {
            extra.push_back("--capture");
            extra.push_back(std::to_string(f) + ":" + Picture(f));
        }
        return e2e::RunScript(dir, script, states, frames, log, extra);
    }
    std::string State(int frame) const { return e2e::ReadText(e2e::StatePath(dir, frame)); }
    std::string Picture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(State(frame), key); }
    // The boy's feet along the path.
    double Z(int frame) const {
        std::string state = State(frame);
        auto at = state.find("\"position\":[");
        if (at == std::string::npos) return std::nan("");
        std::size_t z = state.find(',', state.find(',', at) + 1);
        return std::strtod(state.c_str() + z + 1, nullptr);
    }

    std::string dir;
};

constexpr unsigned kKnockedBack = 0x4;

// The boy walks up the path; an insect guarding the ground ahead flies at him and throws him back
// toward the entrance he came in by, costing him no life.
TEST_F(EnemiesRun, AnInsectShovesTheBoyBackTowardHisEntrance) {
    const std::string objects = "flyInsect,1,0,0,0,0,1,0,0,0,0,1,0,20,12,-170,1\n";
    std::vector<int> states;
    for (int f = 215; f <= 300; f += 5) states.push_back(f);
    std::string log;
    ASSERT_EQ(Play(objects, "10 press Return\n220-300 hold Up\n", states, 300, {232}, &log), 0) << log;

    int shoved = 0;
    for (int f : states) {
        ASSERT_EQ(Field(f, "life"), 100) << State(f);
        EXPECT_EQ(Field(f, "characters"), 2) << "the boy and the insect";
        if (shoved == 0 && (static_cast<unsigned>(Field(f, "state")) & kKnockedBack)) shoved = f;
    }
    ASSERT_GT(shoved, 220) << "never touched";
    EXPECT_LT(Z(shoved + 15), Z(shoved - 5) - 5.0) << "thrown back toward the entrance at -z";
    EXPECT_GT(Z(shoved - 5), -255.0) << "he had walked up the path first";
}

// A rain-man floating 30 ahead of the boy calls a cloud into the sky above itself, turns cautious
// and throws a water ball at him: he loses 10.
TEST_F(EnemiesRun, ARainManCallsACloudThenThrowsWater) {
    const std::string objects = "rainyMan,1,0,0,0,0,1,0,0,0,0,1,0,0,16,-230,1\n";
    std::vector<int> states;
    for (int f = 250; f <= 720; f += 10) states.push_back(f);
    std::string log;
    ASSERT_EQ(Play(objects, "10 press Return\n", states, 720, {675}, &log), 0) << log;

    int called = 0;
    int hurt = 0;
    for (int f : states) {
        if (called == 0 && Field(f, "characters") == 3) called = f;
        if (hurt == 0 && Field(f, "life") < 100) hurt = f;
    }
    EXPECT_EQ(Field(250, "characters"), 2) << "the boy and the rain-man";
    ASSERT_GT(called, 250) << "no cloud came";
    ASSERT_GT(hurt, called) << "no ball hit him after the call";
    EXPECT_EQ(Field(hurt, "life"), 90);
    EXPECT_EQ(Field(720, "characters"), 3) << "one cloud, once";
}

// The boy picks up the Skylid and swings at a rain-man floating up to him: it flinches, bursts and
// its five grains of light fly to him.
TEST_F(EnemiesRun, ASwingDefeatsARainManForFiveGrains) {
    const std::string objects =
        "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-238,1\n"
        "rainyMan,1,0,0,0,0,1,0,0,0,0,1,0,0,15,-225,1\n";
    std::string script = "10 press Return\n220-255 hold Up\n";
    for (int f = 270; f <= 330; f += 30) script += std::to_string(f) + " press Z\n";
    std::vector<int> states = {265, 400};
    std::string log;
    ASSERT_EQ(Play(objects, script, states, 400, {}, &log), 0) << log;
    EXPECT_EQ(Field(265, "characters"), 2) << "the boy and the rain-man";
    EXPECT_EQ(Field(400, "characters"), 1) << "the rain-man has burst";
    EXPECT_EQ(Field(400, "sunCount"), 5);
    EXPECT_EQ(Field(400, "life"), 100);
}

}  // namespace
