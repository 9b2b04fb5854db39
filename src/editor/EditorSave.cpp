#include "editor/EditorSave.h"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "platform/FilePath.h"
#include "platform/Messages.h"
#include "stage/StageFolder.h"

std::string EditorSave::PathFor(const std::string& readPath) {
    return StageFolder::SavePath(readPath);
}

bool EditorSave::Save(const std::string& readPath, const Writer& write) {
    // The full path, so that the designer knows which copy of the data was written.
    std::string path = PathFor(readPath);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
    if (!error) path = Utf8FromPath(absolute.lexically_normal());

    std::ostringstream messages;
    failed = !write(path, messages);
    std::string reason = messages.str();
    std::string report;
    if (!failed) {
        report = TranslateFormat("Saved %s", {path});
    } else if (reason.empty()) {
        report = TranslateFormat("Could not save %s", {path});
    } else {
        report = reason.substr(0, reason.find('\n'));  // it names the file and says the old one is kept
    }
    std::cerr << "drizzleborne: " << report << "\n";

    // On screen a file inside the data folder is named from there, so that the line fits.
    line = report;
    std::string folder = Utf8FromPath(std::filesystem::current_path(error) / "");
    for (std::size_t at; !error && (at = line.find(folder)) != std::string::npos;) line.erase(at, folder.size());
    return !failed;
}
