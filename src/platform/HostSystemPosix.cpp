#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/HostSystem.h"

namespace fs = std::filesystem;

std::vector<std::string> HostSystem::Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string HostSystem::Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void HostSystem::SetEnvironmentDefault(const char* name, const char* value) {
    setenv(name, value, 0);
}

bool HostSystem::FolderTakesNewFiles(const std::string& folder) {
    std::error_code error;
    fs::perms perms = fs::status(folder, error).permissions();
    if (error) return false;
    // A folder without a single write bit is read-only for root too, who passes access().
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & kWrite) != fs::perms::none && ::access(folder.c_str(), W_OK) == 0;
}

void HostSystem::SetTimerResolution(unsigned) {}

int HostSystem::UsableCores() {
    cpu_set_t usable;
    return sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
}

void HostSystem::UseParentConsole() {
    // A Linux program always has the standard streams it was started with.
}

bool HostSystem::ShowMessageBox(SDL_Window*, const char*, const char*, unsigned, int&) {
    return false;
}
