/*
 * Provides the Windows-style calls on top of SDL, HostSystem, Window and InputSource. Message
 * calls pass straight to the window's own queue, while keyboard and cursor calls copy out of the
 * input source's frame; of these, GetKeyboardState also tells the source to sample first. A
 * message box tries the host's dialog, then the game's own box window, and ends on standard error
 * with the default answer.
 */
#include "platform/Win32.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/HostSystem.h"
#include "platform/InputSource.h"
#include "platform/MessageBoxWindow.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

bool unattended = false;

}  // namespace

// An unattended, scripted or headless run has nobody to click a box; it is reported and
// answered with its default button. A box with no owner still shows while there is a display.
bool IsAttended(HWND owner) {
    if (unattended || InputSource::Instance().IsScripted()) {
        return false;
    }
    return owner != nullptr ? !owner->IsHeadless() && Window::CanShowBoxes() : Window::CanShowBoxes();
}

void SetUnattendedRun(bool value) {
    unattended = value;
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    bool yesNo = (type & MB_YESNO) != 0;
    // MB_YESNO with MB_DEFBUTTON2 gives IDNO, MB_YESNO alone IDYES; without MB_YESNO the answer is
    // IDOK and the second flag has no effect.
    int defaultAnswer = yesNo ? ((type & MB_DEFBUTTON2) ? IDNO : IDYES) : IDOK;
    if (!IsAttended(owner)) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return defaultAnswer;
    }
    SDL_Window* ownerWindow = owner != nullptr ? owner->Handle() : nullptr;
    int answer = defaultAnswer;
    if (HostSystem::ShowMessageBox(ownerWindow, text, caption, type, answer)) {
        return answer;
    }
    BoxContent box{caption, text, {}, (type & MB_ICONERROR) != 0};
    if (yesNo) {
        box.buttons.push_back(BoxButton{IDYES, Translate("Yes"), defaultAnswer == IDYES, false});
        box.buttons.push_back(BoxButton{IDNO, Translate("No"), defaultAnswer == IDNO, true});
    } else {
        box.buttons.push_back(BoxButton{IDOK, Translate("OK"), true, true});
    }
    answer = RunMessageBoxWindow(ownerWindow, box);
    // A negative result means no button was chosen, so the box is handled as in an unattended run.
    if (answer < 0) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return defaultAnswer;
    }
    return answer;
}

DWORD timeGetTime() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set. The cast wraps after 2^32 ms,
    // about 49.7 days, so compare times by unsigned subtraction.
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(ms);
}

void timeBeginPeriod(UINT ms) {
    HostSystem::SetTimerResolution(ms);
}

void Sleep(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int ShowCursor(BOOL show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
    // Windows keeps a display count; here the result is fixed by the argument, so repeated hides
    // do not add up and one show undoes them.
    return show ? 0 : -1;
}

BOOL PeekMessageA(MSG* msg, HWND window) {
    return window != nullptr && window->Peek(*msg);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) {
        return 0;
    }
    window->Post(MSG{window, message, wParam, lParam});
    return 1;
}

BOOL GetKeyboardState(BYTE* keys256) {
    InputFrame input;
    InputSource::Instance().Sample();
    InputSource::Instance().Read(input);
    std::memcpy(keys256, input.keys, 256);
    return 1;
}

BOOL GetCursorPos(POINT* point) {
    // Sampled in client coordinates; ScreenToClient has nothing left to do.
    InputFrame input;
    InputSource::Instance().Read(input);
    point->x = input.mouseX;
    point->y = input.mouseY;
    return 1;
}

BOOL ScreenToClient(HWND, POINT*) {
    return 1;
}

short GetAsyncKeyState(int vk) {
    InputFrame input;
    InputSource::Instance().Read(input);
    // Bit 0x80 of the key's byte becomes the sign bit of the short, so a held key reads as
    // negative. Codes outside the array read as up.
    return (vk >= 0 && vk < 256 && (input.keys[vk] & 0x80)) ? static_cast<short>(0x8000) : 0;
}
