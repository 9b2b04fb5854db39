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
    // The folders that make a data folder. A file missing inside them is the game's to report
    // as it loads; a folder missing means this is not the game's data at all.
    static const std::vector<std::string>& RequiredFolders();
    // Those of RequiredFolders that folder lacks.
    static std::vector<std::string> Missing(const std::string& folder);

    // option: --data (may be empty); environment: DRIZZLEBORNE_DATA (may be null);
    // installed: the install's data folder (may be empty).
    static DataFolderChoice Find(const std::string& option, const char* environment, const std::string& installed);
    // The install's data folder for a program in programFolder (see ProgramFolder), given the
    // relative path from there to it; empty when either is empty.
    static std::string Installed(const std::string& programFolder, const std::string& relative);
};
