#pragma once
// The game window and its message queue. A headless window has no display behind it:
// it only queues posted messages, for logic tests and tools.
#include <deque>

#include "platform/Win32.h"

struct SDL_Window;

class Window {
public:
    // Creates a hidden SDL window with an OpenGL surface; null when no display is available.
    static Window* Create(const char* caption, int clientWidth, int clientHeight);
    static Window* CreateHeadless(int clientWidth, int clientHeight);
    ~Window();
    // Closes the display connection once every window is gone.
    static void ShutdownDisplay();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    void SetFullScreen(bool fullScreen);
    void ShowCursor(bool show);
    void Post(const MSG& msg);
    bool Peek(MSG& msg);
    RECT ClientRect() const;
    POINT ClientOrigin() const;  // the client area's top-left in screen coordinates
    bool IsHeadless() const { return sdlWindow == nullptr; }
    SDL_Window* Handle() const { return sdlWindow; }

private:
    Window() = default;

    SDL_Window* sdlWindow = nullptr;
    int headlessWidth = 0;
    int headlessHeight = 0;
    std::deque<MSG> posted;
};
