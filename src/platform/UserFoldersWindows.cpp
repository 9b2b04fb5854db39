#include <windows.h>
#include <shlobj.h>

#include <filesystem>

#include "platform/FilePath.h"
#include "platform/UserFolders.h"
#include "platform/WideText.h"

namespace {

// %APPDATA%\Drizzleborne, where Windows keeps a player's settings and files that roam with him.
std::string RoamingFolder() {
    PWSTR roaming = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
        folder = Utf8FromPath(std::filesystem::path(roaming) / L"Drizzleborne");
    }
    CoTaskMemFree(roaming);
    return folder;
}

}  // namespace

std::string ConfigFolder() {
    return RoamingFolder();
}

std::string UserDataFolder() {
    return RoamingFolder();
}

std::string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromPath(std::filesystem::path(path).parent_path());
        }
        path.resize(path.size() * 2);  // a long path, cut short: again with more room
    }
}
