/*
 * Makes up the paths from the environment and from the kernel's link to the running program. The
 * configuration and data folders are only named here, neither created nor looked for.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A relative base directory is invalid and ignored, as the XDG base directory rules say.
std::string XdgFolder(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    // This also passes over a variable that is set but empty, which falls back to HOME.
    if (xdg != nullptr && xdg[0] == '/') {
        return (fs::path(xdg) / "drizzleborne").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return (fs::path(home) / underHome / "drizzleborne").string();
    }
    return "";
}

}  // namespace

std::string ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string ProgramFolder() {
    std::error_code error;
    // The link is followed to the real file; on failure the error code is set and nothing is
    // thrown.
    fs::path program = fs::canonical("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}
