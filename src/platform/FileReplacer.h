#pragma once
// Puts new contents in a file's place so that neither the old nor the new is ever lost half
// written: the text goes to a temporary file beside the target and reaches the disk, the
// target's present contents are kept as a backup, and the new file is renamed over the target.
// The temporary file is removed again unless it was renamed into place. The steps are the
// system's own: FileReplacerPosix.cpp on Linux, FileReplacerWindows.cpp on Windows.
#include <cstdint>
#include <string>
#include <string_view>

class FileReplacer {
public:
    explicit FileReplacer(const std::string& target) : target(target) {}
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // A new file of its own beside the target.
    bool Create();
    // All of text into it and onto the disk; closes it.
    bool Write(std::string_view text);
    // Keeps the target as it is now under the backup's name; nothing to do without a target.
    bool KeepBackup(const std::string& backup);
    // The new file in the target's place.
    bool Commit();
    // Why the last step failed, in the system's words.
    const std::string& Error() const { return error; }

private:
    bool Fail();

    std::string target;
    std::string temporary;
    std::string error;
    std::intptr_t file = -1;  // the open temporary file: a descriptor, or a Windows handle
    bool exists = false;      // whether the temporary file is there to be removed
};
