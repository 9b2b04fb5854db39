#pragma once
// The places outside the data folder that belong to the player or to the program, each behind
// one function so that another system can answer them its own way: UserFoldersPosix.cpp on
// Linux, UserFoldersWindows.cpp on Windows.
#include <string>

// $XDG_CONFIG_HOME/drizzleborne, or ~/.config/drizzleborne; empty with neither. On Windows
// %APPDATA%\Drizzleborne.
std::string ConfigFolder();
// $XDG_DATA_HOME/drizzleborne, or ~/.local/share/drizzleborne; empty with neither. On Windows
// %APPDATA%\Drizzleborne too.
std::string UserDataFolder();
// The folder the running program lies in; empty when it cannot be told.
std::string ProgramFolder();
