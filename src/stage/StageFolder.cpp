/*
 * Chooses where a stage file is read and saved: the named path if its folder takes new files, else
 * a copy under the user's folder. ReadPath uses that copy only if it exists, while SavePath names
 * it beforehand and makes its folders.
 */
#include "stage/StageFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/FilePath.h"
#include "platform/HostSystem.h"
#include "platform/UserFolders.h"

namespace fs = std::filesystem;

std::string StageFolder::UserFolder() {
    return UserDataFolder();
}

bool StageFolder::IsWritable(const std::string& stageFile) {
    fs::path folder = PathFromUtf8(stageFile).parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    return HostSystem::FolderTakesNewFiles(folder.empty() ? "." : Utf8FromPath(folder));
}

std::string StageFolder::ReadPath(const std::string& stageFile) {
    if (IsWritable(stageFile)) {
        return stageFile;
    }
    std::string user = UserFolder();
    fs::path copy = PathFromUtf8(user) / PathFromUtf8(stageFile);
    std::error_code error;
    if (!user.empty() && fs::is_regular_file(copy, error)) {
        return Utf8FromPath(copy);
    }
    return stageFile;
}

std::string StageFolder::SavePath(const std::string& stageFile) {
    std::string user = UserFolder();
    if (IsWritable(stageFile) || user.empty()) {
        return stageFile;
    }
    fs::path path = PathFromUtf8(user) / PathFromUtf8(stageFile);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);  // a failure shows when the save fails
    return Utf8FromPath(path);
}
