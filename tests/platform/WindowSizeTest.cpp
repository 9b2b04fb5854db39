#include <gtest/gtest.h>

#include "platform/Window.h"

namespace {

// The window opens at 1280 x 720 when that fits; else at the largest size of the picture's
// shape that does. A size the player chose is kept while it fits.
TEST(WindowSize, TheLargestOfThePicturesShapeThatFits) {
    const struct {
        int wantedWidth, wantedHeight, roomWidth, roomHeight, width, height;
    } cases[] = {
        {1280, 720, 1920, 1050, 1280, 720}, {1280, 720, 1280, 720, 1280, 720},
        {1280, 720, 1024, 740, 1024, 576},   // a 1024 x 768 screen with a panel
        {1280, 720, 1366, 700, 1244, 700},   // a 1366 x 768 screen with its panels
        {1000, 700, 1920, 1050, 1000, 700},  // the player's own size, of another shape
        {1900, 1000, 1600, 870, 1547, 870},
    };
    for (const auto& c : cases) {
        int width = c.wantedWidth;
        int height = c.wantedHeight;
        Window::FitSize(1280, 720, c.roomWidth, c.roomHeight, width, height);
        EXPECT_EQ(width, c.width) << c.roomWidth << "x" << c.roomHeight;
        EXPECT_EQ(height, c.height) << c.roomWidth << "x" << c.roomHeight;
    }
}

}  // namespace
