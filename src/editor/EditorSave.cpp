#include "editor/EditorSave.h"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

std::string EditorSave::PathFor(const std::string& readPath) {
    return readPath;
}

bool EditorSave::Save(const std::string& readPath, const Writer& write) {
    // The full path, so that the designer knows which copy of the data was written.
    std::string path = PathFor(readPath);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error) path = absolute.lexically_normal().string();

    std::ostringstream messages;
    failed = !write(path, messages);
    std::string reason = messages.str();
    if (!failed) {
        line = "Saved " + path;
    } else if (reason.empty()) {
        line = "Could not save " + path;
    } else {
        line = reason.substr(0, reason.find('\n'));  // it names the file and says the old one is kept
    }
    std::cerr << "drizzleborne: " << line << "\n";
    return !failed;
}
