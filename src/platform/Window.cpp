#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/HostSystem.h"
#include "platform/Messages.h"
#include "platform/QuietStandardError.h"
#include "platform/VirtualKeys.h"

namespace {

// With a core to spare, Mesa's drivers do their work on a thread of their own, so that a
// software renderer's vertex work leaves the game's thread: on two cores the whole frame takes
// as long as without it. On one core that thread would only take turns with the game. A
// setting of the player's own is kept. Mesa says on the terminal that its default was
// overridden; that is the game's doing, not the player's, so Mesa is asked to keep quiet.
void ChooseDriverThread() {
    if (HostSystem::Environment("mesa_glthread").empty() && HostSystem::UsableCores() >= 2) {
        HostSystem::SetEnvironmentDefault("mesa_glthread", "true");
        HostSystem::SetEnvironmentDefault("MESA_DEBUG", "silent");
    }
}

bool IsOffscreen(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

bool Window::ConnectDisplay(std::string* problem) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    int failed = 0;
    {
        // Wayland's library and others print their own complaints; the game says it once.
        QuietStandardError quiet;
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    const char* forced = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) {
        if (problem != nullptr) {
            *problem = forced != nullptr && *forced != '\0'
                           ? TranslateFormat("Cannot show the game: the video driver \"%s\" failed (%s).",
                                             {forced, SDL_GetError()})
                           : TranslateFormat(
                                 "Cannot show the game: there is no display (%s). Start it on a desktop, "
                                 "or with DISPLAY or WAYLAND_DISPLAY set.",
                                 {SDL_GetError()});
        }
        return false;
    }
    // SDL falls back on a driver that shows nothing; a player would see a game that never comes.
    if (IsOffscreen(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (problem != nullptr) {
            *problem = Translate(
                "Cannot show the game: there is no display. Start it on a desktop, or with DISPLAY "
                "or WAYLAND_DISPLAY set.");
        }
        return false;
    }
    return true;
}

bool Window::CanShowBoxes() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && !IsOffscreen(SDL_GetCurrentVideoDriver());
}

bool Window::ScreenRoom(int& width, int& height) {
    SDL_Rect room;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(0, &room) != 0) return false;
    width = room.w;
    height = room.h;
    return width > 0 && height > 0;
}

void Window::FitSize(int pictureWidth, int pictureHeight, int roomWidth, int roomHeight, int& width, int& height) {
    if (width <= roomWidth && height <= roomHeight) return;
    Letterbox box =
        Letterbox::Fit(pictureWidth, pictureHeight, std::min(width, roomWidth), std::min(height, roomHeight));
    width = std::max(1, box.width);
    height = std::max(1, box.height);
}

Window* Window::Create(const char* caption, int clientWidth, int clientHeight, int windowWidth, int windowHeight) {
    std::string problem;
    if (!ConnectDisplay(&problem)) {
        ReportLine(problem);
        return nullptr;
    }
    ChooseDriverThread();
    if (windowWidth <= 0 || windowHeight <= 0) {
        windowWidth = clientWidth;
        windowHeight = clientHeight;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth lives in the device's own targets; a window without it lets Mesa's software
    // renderer scale a smaller scene up into it on its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* handle = SDL_CreateWindow(caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, windowWidth,
                                          windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (handle == nullptr) {
        ReportLine(TranslateFormat("Cannot create the window: %s", {SDL_GetError()}));
        return nullptr;
    }
    SDL_SetWindowMinimumSize(handle, clientWidth / 4, clientHeight / 4);
    auto* window = new Window();
    window->sdlWindow = handle;
    window->clientWidth = clientWidth;
    window->clientHeight = clientHeight;
    window->windowedWidth = windowWidth;
    window->windowedHeight = windowHeight;
    return window;
}

Window* Window::CreateHeadless(int clientWidth, int clientHeight) {
    auto* window = new Window();
    window->clientWidth = clientWidth;
    window->clientHeight = clientHeight;
    return window;
}

Window::~Window() {
    if (sdlWindow != nullptr) {
        SDL_DestroyWindow(sdlWindow);
    }
}

void Window::ShutdownDisplay() {
    if (SDL_WasInit(0) != 0) {
        SDL_Quit();
    }
}

void Window::Show() {
    if (sdlWindow == nullptr) return;
    SDL_ShowWindow(sdlWindow);
    SDL_RaiseWindow(sdlWindow);
    // The frame is known once the window manager has put the window up.
    int top = 0, left = 0, bottom = 0, right = 0;
    int roomWidth = 0, roomHeight = 0;
    if (IsFullScreen() || !ScreenRoom(roomWidth, roomHeight) ||
        SDL_GetWindowBordersSize(sdlWindow, &top, &left, &bottom, &right) != 0) {
        return;
    }
    int width = windowedWidth;
    int height = windowedHeight;
    FitSize(clientWidth, clientHeight, roomWidth - left - right, roomHeight - top - bottom, width, height);
    if (width != windowedWidth || height != windowedHeight) SetSize(width, height);
}

void Window::SetSize(int width, int height) {
    windowedWidth = width;
    windowedHeight = height;
    if (sdlWindow != nullptr && !IsFullScreen()) SDL_SetWindowSize(sdlWindow, width, height);
}

void Window::WindowedSize(int& width, int& height) const {
    width = windowedWidth;
    height = windowedHeight;
}

void Window::SetFullScreen(bool fullScreen) {
    if (sdlWindow != nullptr) {
        SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

bool Window::IsFullScreen() const {
    return sdlWindow != nullptr && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ShowCursor(bool show) {
    if (sdlWindow != nullptr) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void Window::Post(const MSG& msg) {
    posted.push_back(msg);
}

static LPARAM PackSize(int width, int height) {
    return static_cast<LPARAM>((static_cast<unsigned>(height) & 0xFFFF) << 16 | (static_cast<unsigned>(width) & 0xFFFF));
}

bool Window::Peek(MSG& msg) {
    if (!posted.empty()) {
        msg = posted.front();
        posted.pop_front();
        return true;
    }
    if (sdlWindow == nullptr) {
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        msg = MSG{this, 0, 0, 0};
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            msg.message = WM_CLOSE;
            return true;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (!IsFullScreen()) {
                windowedWidth = event.window.data1;
                windowedHeight = event.window.data2;
            }
            msg.message = WM_SIZE;
            msg.lParam = PackSize(event.window.data1, event.window.data2);
            return true;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && reportsFocus) {
            msg.message = WM_KILLFOCUS;
            return true;
        }
        if (event.type == SDL_MOUSEWHEEL) {
            // Windows counts 120 per notch, positive away from the user.
            int delta = event.wheel.y * 120;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                delta = -delta;
            }
            msg.message = WM_MOUSEWHEEL;
            msg.wParam = static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16;
            return true;
        }
        if (event.type == SDL_KEYDOWN && !event.key.repeat && (event.key.keysym.mod & KMOD_ALT) &&
            (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
            // Alt+Enter belongs to the window, at any time; the game never sees this Enter.
            SetFullScreen(!IsFullScreen());
            continue;
        }
        // Keys and buttons are read as state, not as messages; their presses are kept so that
        // a tap between two frames is not lost.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            int vk = VirtualKeyFromScancode(event.key.keysym.scancode);
            if (vk != 0) pressedSinceTaken[vk] = 0x80;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            const int buttons[] = {0, VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
            if (event.button.button < std::size(buttons) && buttons[event.button.button] != 0) {
                pressedSinceTaken[buttons[event.button.button]] = 0x80;
            }
        }
    }
    return false;
}

void Window::TakePresses(BYTE* keys256) {
    for (int vk = 0; vk < 256; ++vk) keys256[vk] |= pressedSinceTaken[vk];
    std::memset(pressedSinceTaken, 0, sizeof pressedSinceTaken);
}

RECT Window::ClientRect() const {
    return RECT{0, 0, clientWidth, clientHeight};
}

POINT Window::ClientOrigin() const {
    POINT origin{0, 0};
    if (sdlWindow != nullptr) {
        SDL_GetWindowPosition(sdlWindow, &origin.x, &origin.y);
    }
    return origin;
}

Letterbox Window::PictureBox() const {
    int w = clientWidth;
    int h = clientHeight;
    if (sdlWindow != nullptr) {
        SDL_GetWindowSize(sdlWindow, &w, &h);
    }
    return Letterbox::Fit(clientWidth, clientHeight, w, h);
}

POINT Window::ToClient(POINT windowPoint) const {
    return PictureBox().ToPicture(windowPoint, clientWidth, clientHeight);
}
