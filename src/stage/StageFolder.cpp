#include "stage/StageFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/UserFolders.h"

namespace fs = std::filesystem;

std::string StageFolder::UserFolder() {
    return UserDataFolder();
}

bool StageFolder::IsWritable(const std::string& stageFile) {
    fs::path folder = fs::path(stageFile).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    fs::perms perms = fs::status(folder, error).permissions();
    if (error) {
        return false;
    }
    // A folder without a single write bit is read-only for root too, who passes access().
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & kWrite) != fs::perms::none && ::access(folder.c_str(), W_OK) == 0;
}

std::string StageFolder::ReadPath(const std::string& stageFile) {
    if (IsWritable(stageFile)) {
        return stageFile;
    }
    std::string user = UserFolder();
    std::error_code error;
    if (!user.empty() && fs::is_regular_file(fs::path(user) / stageFile, error)) {
        return (fs::path(user) / stageFile).string();
    }
    return stageFile;
}

std::string StageFolder::SavePath(const std::string& stageFile) {
    std::string user = UserFolder();
    if (IsWritable(stageFile) || user.empty()) {
        return stageFile;
    }
    fs::path path = fs::path(user) / stageFile;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);  // a failure shows when the save fails
    return path.string();
}
