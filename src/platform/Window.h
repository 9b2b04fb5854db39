#pragma once
// The game window and its message queue. A headless window has no display behind it:
// it only queues posted messages, for logic tests and tools. The client area the game sees
// is always the picture's size, whatever the window's: the player may size the window as he
// likes, full screen fills the desktop without changing the display mode, and the picture
// is fitted into either with its shape kept (see Letterbox).
#include <deque>
#include <string>

#include "platform/Letterbox.h"
#include "platform/Win32.h"

struct SDL_Window;

class Window {
public:
    // Creates a hidden, resizable SDL window of windowWidth x windowHeight (by default the
    // picture's size) with an OpenGL surface for a picture of clientWidth x clientHeight; null
    // (and one line said) when there is no display.
    static Window* Create(const char* caption, int clientWidth, int clientHeight, int windowWidth = 0,
                          int windowHeight = 0);
    static Window* CreateHeadless(int clientWidth, int clientHeight);
    ~Window();
    // Opens the display connection (false, with the reason, when there is none), for a box
    // before any window. SDL's offscreen driver, which shows nothing, counts as no display.
    static bool ConnectDisplay(std::string* problem = nullptr);
    // Whether boxes can be shown: a display is open and it is not the offscreen one.
    static bool CanShowBoxes();
    // The desktop's room for a window (its work area), false without a display.
    static bool ScreenRoom(int& width, int& height);
    // The largest size of the picture's shape, no larger than wanted, that fits into room;
    // wanted itself when it has another shape but fits.
    static void FitSize(int pictureWidth, int pictureHeight, int roomWidth, int roomHeight, int& width, int& height);
    // Closes the display connection once every window is gone.
    static void ShutdownDisplay();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the window, made smaller first if it does not fit the desktop with its frame.
    void Show();
    // The window's size while it is not full screen.
    void SetSize(int width, int height);
    void WindowedSize(int& width, int& height) const;
    // Whether a loss of the keyboard focus is posted as WM_KILLFOCUS (runs with a script
    // leave it to the script).
    void SetReportsFocus(bool reports) { reportsFocus = reports; }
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
    int windowedWidth = 0;
    int windowedHeight = 0;
    bool reportsFocus = false;
    std::deque<MSG> posted;
    BYTE pressedSinceTaken[256] = {};
};
