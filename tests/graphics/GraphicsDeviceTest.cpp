/*
 * Covers the device's start and release, and its text when fontconfig offers no fonts. One suite
 * releases the device inside the test, once with GL and once headless. The other puts an empty
 * fontconfig setup in place before the device opens, then draws two lines and measures the lit
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
    // TearDown calls Release again, so Release has to bear a second call; the null device also
    // makes TearDown skip its GL error check.
    graphics.Release();
    EXPECT_EQ(graphics.Device(), nullptr);
    EXPECT_EQ(graphics.Sprite(), nullptr);
    EXPECT_EQ(graphics.Font(), nullptr);
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

// A machine where fontconfig knows no fonts at all: the editor's text still shows, in the
// DejaVu Sans that the dependency script installs, opened by its path.
class NoFonts : public DeviceTest {
protected:
    void SetUp() override {
        std::string config = ScratchDir() + "/fonts.conf";
        std::FILE* file = std::fopen(config.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
        std::fclose(file);
        // This comes before the base SetUp opens the device, so that fontconfig finds the empty
        // setup when the font is looked up.
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        DeviceTest::SetUp();
    }
};

TEST_F(NoFonts, TextStillShowsInTheFontKnownByItsPath) {
    ID3DXFont* font = GraphicsDevice::Instance().Font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FacePath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    RECT rect{10, 10, 10, 10};
    ClearBlue();
    // The rectangle is empty, so DT_NOCLIP is what lets the text show; 48 is the height of both
    // lines, 24 each.
    EXPECT_EQ(font->DrawTextA(nullptr, "two\nlines", -1, &rect, DT_NOCLIP, 0xFFFFFFFFu), 48);
    ReadBack();
    RECT box{};
    ASSERT_TRUE(BoundsWhere([](Rgba c) { return c.r > 128; }, box));
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.bottom, 10 + 48);
}

}  // namespace
}  // namespace graphics_test
