#include <gtest/gtest.h>

#include "GraphicsFixture.h"

namespace graphics_test {
namespace {

using WindowedDevice = BothDevicesTest;
INSTANTIATE_TEST_SUITE_P(Devices, WindowedDevice, ::testing::Values(false, true), BothDevicesTest::Name);

TEST_P(WindowedDevice, BackBufferTakesTheClientSizeAndReleaseEmptiesEverything) {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    EXPECT_EQ(graphics.BackBufferWidth(), 1280) << "asked for 0 x 0 in a window";
    EXPECT_EQ(graphics.BackBufferHeight(), 720);
    EXPECT_NE(graphics.Sprite(), nullptr);
    EXPECT_NE(graphics.Font(), nullptr);
    EXPECT_EQ(graphics.Font()->OnLostDevice(), S_OK);
    graphics.Release();
    EXPECT_EQ(graphics.Device(), nullptr);
    EXPECT_EQ(graphics.Sprite(), nullptr);
    EXPECT_EQ(graphics.Font(), nullptr);
}

}  // namespace
}  // namespace graphics_test
