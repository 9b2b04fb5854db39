#pragma once
// The game window and its message queue. A headless window has no display behind it:
// it only queues posted messages, for logic tests and tools. The client area the game sees
// is always the size it was created with; full screen fills the desktop without changing
// the display mode, and the picture is fitted into it (see Letterbox).
#include <deque>

#include "platform/Letterbox.h"
#include "platform/Win32.h"

struct SDL_Window;

class Window {
public:
    // Creates a hidden SDL window with an OpenGL surface; null when no display is available.
    static Window* Create(const char* caption, int clientWidth, int clientHeight);
    static Window* CreateHeadless(int clientWidth, int clientHeight);
    ~Window();
    // Opens the display connection (false when there is none), for a box before any window.
    static bool ConnectDisplay();
    // Closes the display connection once every window is gone.
    static void ShutdownDisplay();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    // A borderless window over the whole desktop, or back to the window.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    void ShowCursor(bool show);
    void Post(const MSG& msg);
    bool Peek(MSG& msg);
    // Marks 0x80 in keys256 for every key and mouse button that went down since the last
    // call (the others are left as they are): a tap over before the frame samples the
    // keyboard still counts as a press.
    void TakePresses(BYTE* keys256);
    RECT ClientRect() const;
    POINT ClientOrigin() const;  // the window's top-left in screen coordinates
    // Where the client picture lies in the window, in window coordinates.
    Letterbox PictureBox() const;
    // A point in window coordinates as a client position (outside 0..size over a bar).
    POINT ToClient(POINT windowPoint) const;
    bool IsHeadless() const { return sdlWindow == nullptr; }
    SDL_Window* Handle() const { return sdlWindow; }

private:
    Window() = default;

    SDL_Window* sdlWindow = nullptr;
    int clientWidth = 0;
    int clientHeight = 0;
    std::deque<MSG> posted;
    BYTE pressedSinceTaken[256] = {};
};
