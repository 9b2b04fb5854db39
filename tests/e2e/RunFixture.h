#pragma once
// An end-to-end test of one scripted run: its own scratch folder, and the state files and
// captures the run writes there by frame.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace e2e {

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display";
        dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ResetConfig();
    }
    std::string State(int frame) const { return ReadText(StatePath(dir, frame)); }
    double Field(int frame, const std::string& key) const { return JsonNumber(State(frame), key); }
    std::string Capture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }
    e2e::Picture Captured(int frame) const {
        e2e::Picture picture;
        EXPECT_TRUE(LoadPicture(Capture(frame), picture)) << Capture(frame);
        return picture;
    }

    std::string dir;
};

}  // namespace e2e
