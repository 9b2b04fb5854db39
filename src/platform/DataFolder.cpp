#include "platform/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/Messages.h"

const std::vector<std::string>& DataFolder::RequiredFolders() {
    static const std::vector<std::string> folders = {"FxFiles", "Resources", "Stage"};
    return folders;
}

std::vector<std::string> DataFolder::Missing(const std::string& folder) {
    std::vector<std::string> missing;
    for (const std::string& name : RequiredFolders()) {
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::path(folder) / name, error)) {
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
        std::filesystem::path absolute = std::filesystem::absolute(candidate.path, error);
        std::string shown = error ? candidate.path : absolute.lexically_normal().string();
        if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
        if (!std::filesystem::is_directory(candidate.path, error)) {
            report += "  " + TranslateFormat("%s (%s): no such folder", {shown, candidate.from}) + "\n";
            continue;
        }
        std::vector<std::string> missing = Missing(candidate.path);
        if (missing.empty()) {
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

std::string DataFolder::Installed(const std::string& programPath, const std::string& relative) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical(programPath, error);
    if (error || relative.empty()) {
        return "";
    }
    return (program.parent_path() / relative).lexically_normal().string();
}
