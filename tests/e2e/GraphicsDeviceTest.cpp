#include <gtest/gtest.h>

#include "GameRun.h"

namespace {

// The game cannot be played: it says so and ends with a status that says it failed.
TEST(GraphicsDevice, NoOpenGL45ShowsTheDeviceMessagesAndEnds) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string dir = e2e::ScratchDir("GraphicsDevice.NoOpenGL45");
    // A script means nobody is there to click the boxes: they are written to standard error.
    e2e::WriteText(dir + "/none.txt", "# no input\n");
    std::string log;
    EXPECT_EQ(e2e::RunGame({"--windowed", "--frames", "5", "--script", dir + "/none.txt"}, &log,
                           "env MESA_GL_VERSION_OVERRIDE=3.3"),
              1)
        << log;
    std::size_t device = log.find("[Graphics] The graphics device could not be created.");
    std::size_t startup = log.find("The game's graphics could not be started.");
    ASSERT_NE(device, std::string::npos) << log;
    ASSERT_NE(startup, std::string::npos) << log;
    EXPECT_LT(device, startup) << "the device's own message comes first";
}

}  // namespace
