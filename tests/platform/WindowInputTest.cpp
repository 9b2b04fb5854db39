#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/KeyInput.h"
#include "platform/InputSource.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = button;
    return event;
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        window = Window::Create("input test", 1280, 720);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        delete window;
        Window::ShutdownDisplay();
    }
    // One frame as the loop runs it: the messages pumped, then the keys and buttons sampled.
    void Frame() {
        MSG msg;
        while (window->Peek(msg)) {
        }
        InputSource::Instance().BeginFrame(++frame, window);
        KeyInput::Instance().UpdateKeyboard();
        KeyInput::Instance().UpdateMouse(window);
    }
    Window* window = nullptr;
    int frame = 0;
};

// The keyboard is read as state once a frame; on a slow frame a quick tap is down and up again
// before the frame looks. It must still count as a press, once.
TEST_F(WindowInput, AKeyOrButtonTappedBetweenTwoFramesReadsAsOnePress) {
    struct Tap {
        const char* name;
        SDL_Event down, up;
        int key;     // a virtual key, or -1 - a KeyInput button index
    };
    const Tap taps[] = {
        {"Space", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE), VK_SPACE},
        {"Z", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), KeyEvent(SDL_KEYUP, SDL_SCANCODE_Z), 'Z'},
        {"left button", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), -1},
        {"right button", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), -2},
    };
    auto flags = [](int key) {
        return key >= 0 ? KeyInput::Instance().KeyFlags(key) : KeyInput::Instance().ButtonFlags(-1 - key);
    };
    for (Tap tap : taps) {
        Frame();
        ASSERT_EQ(flags(tap.key), 0u) << tap.name;
        SDL_PushEvent(&tap.down);
        SDL_PushEvent(&tap.up);
        Frame();
        EXPECT_EQ(flags(tap.key), KeyInput::Pressed | KeyInput::Held) << tap.name;
        Frame();
        EXPECT_EQ(flags(tap.key), KeyInput::Released) << tap.name;
        Frame();
        EXPECT_EQ(flags(tap.key), 0u) << tap.name << ": one press, not two";
    }

    // A held key's repeats are no new presses.
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_X, 1);
    SDL_PushEvent(&repeat);
    Frame();
    EXPECT_EQ(KeyInput::Instance().KeyFlags('X'), 0u);
}

}  // namespace
