/*
 * Builds an ordered list of candidate folders and takes the first that is a directory holding
 * every required subfolder. Each rejected candidate adds a line to a report, which is handed back
 * only when none passes, so a non-empty path is the sign of success.
 */
#include "platform/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/FilePath.h"
#include "platform/Messages.h"

namespace fs = std::filesystem;

const std::vector<std::string>& DataFolder::RequiredFolders() {
    static const std::vector<std::string> folders = {"FxFiles", "Resources", "Stage"};
    return folders;
}

std::vector<std::string> DataFolder::Missing(const std::string& folder) {
    std::vector<std::string> missing;
    for (const std::string& name : RequiredFolders()) {
        std::error_code error;
        // With the error_code overload a folder that cannot be examined counts as missing instead
        // of throwing. The slash added to the name is only for the report.
        if (!fs::is_directory(PathFromUtf8(folder) / name, error)) {
            missing.push_back(name + "/");
        }
    }
    return missing;
}

DataFolderChoice DataFolder::Find(const std::string& option, const char* environment, const std::string& installed) {
    struct Candidate {
        std::string path;
        std::string from;
    };
    std::vector<Candidate> candidates;
    // A folder the player named is the only one tried: running on some other data
    // unannounced would be worse than stopping.
    if (!option.empty()) {
        // An empty option or an empty environment variable counts as not given, and the search
        // falls through to the next source.
        candidates.push_back({option, "--data"});
    } else if (environment != nullptr && *environment != '\0') {
        candidates.push_back({environment, "DRIZZLEBORNE_DATA"});
    } else {
        if (!installed.empty()) candidates.push_back({installed, Translate("the installed data")});
        candidates.push_back({"data", "./data"});
        candidates.push_back({".", Translate("the working directory")});
    }
    std::string report = std::string(Translate("The game's data was not found. Looked in:")) + "\n";
    for (const Candidate& candidate : candidates) {
        std::error_code error;
        fs::path path = PathFromUtf8(candidate.path);
        fs::path absolute = fs::absolute(path, error);
        // This form is for the report only. Normalizing "/games/x/." gives "/games/x/", whose last
        // slash is then cut; the size test keeps the root "/" whole.
        std::string shown = error ? candidate.path : Utf8FromPath(absolute.lexically_normal());
        if (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
        if (!fs::is_directory(path, error)) {
            report += "  " + TranslateFormat("%s (%s): no such folder", {shown, candidate.from}) + "\n";
            continue;
        }
        std::vector<std::string> missing = Missing(candidate.path);
        if (missing.empty()) {
            // The path goes back as it was given, so a relative one still depends on the working
            // directory.
            return DataFolderChoice{candidate.path, ""};
        }
        std::string lacking;
        for (const std::string& file : missing) {
            lacking += (lacking.empty() ? "" : " ") + file;
        }
        report += "  " + TranslateFormat("%s (%s): missing %s", {shown, candidate.from, lacking}) + "\n";
    }
    report += Translate("Name the data folder with --data DIR or DRIZZLEBORNE_DATA, or reinstall the game.");
    return DataFolderChoice{"", report};
}

std::string DataFolder::Installed(const std::string& programFolder, const std::string& relative) {
    if (programFolder.empty() || relative.empty()) {
        return "";
    }
    // For example "/opt/game/bin" with "../share" gives "/opt/game/share". The ".." is resolved in
    // the text alone, without looking at the disk or following links.
    return Utf8FromPath((PathFromUtf8(programFolder) / PathFromUtf8(relative)).lexically_normal());
}
