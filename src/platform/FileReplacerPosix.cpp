/*
 * Writes new contents to a temporary file beside the target and then renames it over the target,
 * so that a reader finds the old contents or the new, not a mixture. Create comes first, then
 * Write, then Commit; KeepBackup has to run before Commit, while the target still names the old
 * version. The destructor closes and removes what an unfinished run leaves behind.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileReplacer.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // The slash stays in the result, so "/a" gives "/" and not an empty name; "a" gives the
    // current directory.
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReplacer::~FileReplacer() {
    if (file >= 0) ::close(static_cast<int>(file));
    if (exists) ::unlink(temporary.c_str());
}

bool FileReplacer::Fail() {
    error = std::strerror(errno);
    return false;
}

bool FileReplacer::Create() {
    std::vector<char> name(target.begin(), target.end());
    for (char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return Fail();
    file = fd;
    temporary = name.data();
    exists = true;
    // mkstemp makes the file private; a saved file reads like any other.
    return ::fchmod(fd, 0644) == 0 || Fail();
}

bool FileReplacer::Write(std::string_view text) {
    int fd = static_cast<int>(file);
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Fail();
        if (written == 0) {
            error = std::strerror(EIO);
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0) return Fail();
    // Cleared before the close, so that the destructor does not close the same descriptor again
    // when close reports an error.
    file = -1;
    return ::close(fd) == 0 || Fail();
}

// A hard link keeps the old version whole even after the rename replaces the name.
bool FileReplacer::KeepBackup(const std::string& backup) {
    // A missing target counts as success: a first save has nothing to back up.
    if (::access(target.c_str(), F_OK) != 0) return errno == ENOENT || Fail();
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return Fail();
    return ::link(target.c_str(), backup.c_str()) == 0 || Fail();
}

bool FileReplacer::Commit() {
    if (::rename(temporary.c_str(), target.c_str()) != 0) return Fail();
    exists = false;
    SyncDirectory(DirectoryOf(target));
    return true;
}
