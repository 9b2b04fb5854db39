/*
 * Runs the game with OpenAL told to use a driver that does not exist, so no device opens, and
 * checks that it plays all its frames and logs this in one line.
 */
#include <gtest/gtest.h>

#include "GameRun.h"

namespace {

TEST(Sound, GameRunsWithoutAnAudioDeviceAndSaysSoOnce) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string dir = e2e::ScratchDir("NoAudioDevice");
    std::string log;
    ASSERT_EQ(e2e::RunGame({"--windowed", "--no-pace", "--frames", "30", "--state", "30:" + dir + "/s.json"}, &log,
                           "env ALSOFT_DRIVERS=no-such-driver"),
              0)
        << log;
    EXPECT_EQ(e2e::JsonNumber(e2e::ReadText(dir + "/s.json"), "frame"), 30) << "every frame ran";
    const std::string line = "No audio device: the game runs without sound\n";
    std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    // The search resumes one character past the first hit, so only a second message is found.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "said once: " << log;
    EXPECT_EQ(log.find("ALSA"), std::string::npos) << "no chatter from the sound libraries: " << log;
}

}  // namespace
