/*
 * Checks how the 1280 x 720 picture is fitted into a larger or smaller area, and how a real window
 * behaves in full screen. The fitting is plain arithmetic and needs no display. The window tests
 * share a fixture that starts the test program again on a 2560 x 1080 screen of its own; there the
 * window is created and the checks are made, while the first process takes over the exit status.
 * Size changes arrive through the message queue, so each check on a new size pumps messages until
 * the size is there.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/InputSource.h"
#include "platform/Letterbox.h"
#include "platform/Window.h"

namespace {

TEST(Letterbox, LargestBoxOfThePicturesShapeCentred) {
    // At 2560 x 1080 the height limits the box: 1080 * 1280 / 720 = 1920 wide, and the 640 columns
    // left over give a bar of 320 on each side. At 1366 x 768 the width comes to 1365.3 and is cut
    // to 1365; half of the one spare column rounds down, so x stays 0. An outer size of 0 x 0
    // gives the picture's own size, not an empty box.
    const struct {
        int outerWidth, outerHeight;
        Letterbox box;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},    {1920, 1080, {0, 0, 1920, 1080}},
        {2560, 1080, {320, 0, 1920, 1080}}, {1920, 1200, {0, 60, 1920, 1080}},
        {1024, 768, {0, 96, 1024, 576}},    {800, 600, {0, 75, 800, 450}},
        {1366, 768, {0, 0, 1365, 768}},  // a hair wider than the picture: one spare column
        {641, 360, {0, 0, 640, 360}},    {0, 0, {0, 0, 1280, 720}},
    };
    for (const auto& c : cases) {
        Letterbox box = Letterbox::Fit(1280, 720, c.outerWidth, c.outerHeight);
        EXPECT_EQ(box.x, c.box.x) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(box.y, c.box.y) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(box.width, c.box.width) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(box.height, c.box.height) << c.outerWidth << "x" << c.outerHeight;
    }
}

// Runs this test program's named tests again on a screen of their own with a window manager.
bool OnOwnScreen(const std::string& size, const std::string& filter) {
    // The variable is set only in the command below, so the second process stops here and runs the
    // test body instead of starting a third.
    if (std::getenv("DRIZZLE_ON_OWN_SCREEN") != nullptr) {
        return true;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = std::string(DRIZZLE_SOURCE_DIR) + "/tests/on-screen " + size +
                          " env DRIZZLE_ON_OWN_SCREEN=1 " + self + " --gtest_filter=" + filter;
    // The exit status is all that comes back: a failed check in the second process makes it
    // nonzero and fails the test here too.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return false;
}

// Pumps the window's messages until its size is the one asked for, or thirty seconds pass: a
// window manager on a busy machine can take seconds to answer.
::testing::AssertionResult WaitForSize(Window& window, int width, int height) {
    int w = 0, h = 0;
    for (int i = 0; i < 3000; ++i) {
        MSG msg;
        // Peek is called for its effect on the queue; the messages themselves are not needed.
        while (window.Peek(msg)) {
        }
        SDL_GetWindowSize(window.Handle(), &w, &h);
        if (w == width && h == height) return ::testing::AssertionSuccess();
        SDL_Delay(10);
    }
    return ::testing::AssertionFailure() << "the window stayed " << w << "x" << h;
}

class FullScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        if (!OnOwnScreen("2560x1080", ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                          std::string(".") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
            // A plain return from SetUp does not stop the test body, unlike a skip or a fatal
            // failure, so each test has to look at this flag before it touches the null window.
            ranElsewhere = true;  // and passed or failed there
            return;
        }
        window = Window::Create("full screen test", 1280, 720);
        ASSERT_NE(window, nullptr);
        window->Show();
    }
    void TearDown() override {
        // This also runs after a skip or a run elsewhere, when the pointer is still null and
        // delete does nothing. The window goes before the display it belongs to.
        delete window;
        Window::ShutdownDisplay();
    }
    Window* window = nullptr;
    bool ranElsewhere = false;
};

TEST_F(FullScreenWindow, MouseOverThePictureMapsBackToClientCoordinates) {
    if (ranElsewhere) return;
    window->SetFullScreen(true);
    ASSERT_TRUE(WaitForSize(*window, 2560, 1080));
    RECT client = window->ClientRect();
    EXPECT_EQ(client.right, 1280) << "the game's client area keeps its size";
    EXPECT_EQ(client.bottom, 720);
    InputSource::Instance().BeginFrame(1, window);
    // The picture is 1080 / 720 = 1.5 times its size and starts at column 320, so 800,300 gives
    // (800 - 320) / 1.5 = 320 and 300 / 1.5 = 200. Results round to the nearest whole number:
    // column 319 gives -0.67 and reads as -1, column 2559 gives 1492.67 and reads as 1493.
    const struct {
        int screenX, screenY;
        LONG clientX, clientY;
    } cases[] = {
        {1280, 540, 640, 360},   // the centre
        {320, 0, 0, 0},          // the picture's top-left pixel
        {2239, 1079, 1279, 719}, // its bottom-right pixel
        {800, 300, 320, 200},    // anywhere in between, scaled by 1.5
        {319, 540, -1, 360},     // on the left bar: just outside, not clamped
        {2559, 10, 1493, 7},     // far right on the right bar
    };
    for (const auto& c : cases) {
        SDL_WarpMouseGlobal(c.screenX, c.screenY);
        InputFrame input;
        InputSource::Instance().Read(input);
        EXPECT_EQ(input.mouseX, c.clientX) << c.screenX << "," << c.screenY;
        EXPECT_EQ(input.mouseY, c.clientY) << c.screenX << "," << c.screenY;
    }
}

TEST_F(FullScreenWindow, AltEnterSwitchesBetweenWindowAndFullScreen) {
    if (ranElsewhere) return;
    ASSERT_TRUE(WaitForSize(*window, 1280, 720));
    auto altEnter = [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&event);
    };
    // The event only waits in SDL's queue; the pumping inside WaitForSize is what delivers it to
    // the window.
    altEnter();
    EXPECT_TRUE(WaitForSize(*window, 2560, 1080));
    EXPECT_TRUE(window->IsFullScreen());
    altEnter();
    EXPECT_TRUE(WaitForSize(*window, 1280, 720)) << "back to the window it was";
    EXPECT_FALSE(window->IsFullScreen());
}

}  // namespace
