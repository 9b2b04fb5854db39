#pragma once
// Finds the folder that holds the game's data (FxFiles, Resources, Stage): the one named on
// the command line, else the one in DRIZZLEBORNE_DATA, else the installed one beside the
// program, else ./data, else the working directory itself. The first complete one is used;
// when none is, the report names each place looked at and what it lacks.
#include <string>
#include <vector>

struct DataFolderChoice {
    std::string path;    // empty when no complete folder was found
    std::string report;  // why not, for the player
};

class DataFolder {
public:
    // The files without which the game cannot start, relative to the data folder.
    static const std::vector<std::string>& RequiredFiles();
    // Those of RequiredFiles that folder lacks or cannot read.
    static std::vector<std::string> Missing(const std::string& folder);

    // option: --data (may be empty); environment: DRIZZLEBORNE_DATA (may be null);
    // installed: the install's data folder (may be empty).
    static DataFolderChoice Find(const std::string& option, const char* environment, const std::string& installed);
    // The install's data folder for a program at programPath, given the relative path from
    // the program's folder to it.
    static std::string Installed(const std::string& programPath, const std::string& relative);
};
