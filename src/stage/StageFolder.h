#pragma once
// Where stage files are read and saved. From a data folder the player may write (a source
// checkout) the editor saves in place, as it always did. An installed data folder is read-only:
// then saves go to the player's own folder, $XDG_DATA_HOME/drizzleborne (by default
// ~/.local/share/drizzleborne; on Windows %APPDATA%\Drizzleborne), under the same Stage/...
// names, and the game reads a stage file there before the installed one.
#include <string>

class StageFolder {
public:
    // $XDG_DATA_HOME/drizzleborne, or $HOME/.local/share/drizzleborne; empty with neither.
    // On Windows %APPDATA%\Drizzleborne.
    static std::string UserFolder();
    // Whether the folder of a stage file, relative to the data folder, takes new files.
    static bool IsWritable(const std::string& stageFile);
    // The file the game reads for a stage file named relative to the data folder.
    static std::string ReadPath(const std::string& stageFile);
    // The file the editor writes for it; the user folder's subfolders are made on the way.
    static std::string SavePath(const std::string& stageFile);
};
