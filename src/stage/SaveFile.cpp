#include "stage/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/Messages.h"

namespace {

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A hard link keeps the old version whole even after the rename replaces the name.
bool KeepBackup(const std::string& path, const std::string& backup) {
    if (::access(path.c_str(), F_OK) != 0) return errno == ENOENT;
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    return ::link(path.c_str(), backup.c_str()) == 0;
}

void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A file beside the target that is removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : name(target.begin(), target.end()) {
        for (char c : std::string_view(".XXXXXX")) name.push_back(c);
        name.push_back('\0');
    }
    ~TemporaryFile() {
        int error = errno;
        if (fd >= 0) ::close(fd);
        if (exists) ::unlink(name.data());
        errno = error;
    }

    bool Create() {
        fd = ::mkstemp(name.data());
        exists = fd >= 0;
        // mkstemp makes the file private; a saved level reads like any other file.
        return exists && ::fchmod(fd, 0644) == 0;
    }
    bool Close() {
        int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
    bool RenameTo(const std::string& target) {
        if (::rename(name.data(), target.c_str()) != 0) return false;
        exists = false;
        return true;
    }

    int fd = -1;

private:
    std::vector<char> name;
    bool exists = false;
};

}  // namespace

bool SaveFile(const std::string& path, std::string_view text, std::ostream& messages) {
    auto fail = [&](const char* step) {
        messages << TranslateFormat("Could not save %s (%s: %s); the previous file is unchanged",
                                    {path, Translate(step), std::strerror(errno)})
                 << "\n";
        return false;
    };

    TemporaryFile temporary(path);
    if (!temporary.Create()) return fail(ToTranslate("creating a temporary file"));
    if (!WriteAll(temporary.fd, text) || ::fsync(temporary.fd) != 0) return fail(ToTranslate("writing"));
    if (!temporary.Close()) return fail(ToTranslate("writing"));
    if (!KeepBackup(path, path + ".bak")) return fail(ToTranslate("keeping the backup"));
    if (!temporary.RenameTo(path)) return fail(ToTranslate("replacing the file"));
    SyncDirectory(DirectoryOf(path));
    return true;
}
