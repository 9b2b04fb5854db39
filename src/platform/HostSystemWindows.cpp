// Only this file and the other *Windows.cpp files see <windows.h>: its names would clash with
// the Win32 stand-ins the game declares in Win32.h.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <bit>
#include <cstdio>
#include <filesystem>

#include "platform/FilePath.h"
#include "platform/HostSystem.h"
#include "platform/WideText.h"

std::vector<std::string> HostSystem::Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string HostSystem::Environment(const char* name) {
    const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
    return value != nullptr ? Utf8FromWide(value) : "";
}

void HostSystem::SetEnvironmentDefault(const char* name, const char* value) {
    std::wstring wideName = WideFromUtf8(name);
    if (_wgetenv(wideName.c_str()) == nullptr) _wputenv_s(wideName.c_str(), WideFromUtf8(value).c_str());
}

bool HostSystem::FolderTakesNewFiles(const std::string& folder) {
    std::filesystem::path path = PathFromUtf8(folder.empty() ? "." : folder);
    DWORD attributes = GetFileAttributesW(path.c_str());
    // The read-only mark is how Wine shows a folder without write permission; Windows itself
    // protects folders such as Program Files by their access rights, which only a try shows.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    std::filesystem::path probe = path / (L".drizzleborne-probe-" + std::to_wstring(GetCurrentProcessId()));
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void HostSystem::SetTimerResolution(unsigned ms) {
    timeBeginPeriod(ms);
}

int HostSystem::UsableCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
    return std::popcount(static_cast<unsigned long long>(process));
}

void HostSystem::UseParentConsole() {
    // Standard error that goes to a file or a pipe is left there; from a console window the
    // game's messages and --help would otherwise go nowhere.
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

bool HostSystem::ShowMessageBox(SDL_Window* owner, const char* text, const char* caption, unsigned type, int& answer) {
    HWND window = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (owner != nullptr && SDL_GetWindowWMInfo(owner, &info) && info.subsystem == SDL_SYSWM_WINDOWS) {
        window = info.info.win.window;
    }
    // The game's MB_ and ID values are Windows' own.
    answer = MessageBoxW(window, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), type);
    return answer != 0;
}
