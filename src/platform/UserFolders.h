#pragma once
// The places outside the data folder that belong to the player or to the program, each behind
// one function so that another system can answer them its own way.
#include <string>

// $XDG_CONFIG_HOME/drizzleborne, or ~/.config/drizzleborne; empty with neither.
std::string ConfigFolder();
// $XDG_DATA_HOME/drizzleborne, or ~/.local/share/drizzleborne; empty with neither.
std::string UserDataFolder();
// The folder the running program lies in; empty when it cannot be told.
std::string ProgramFolder();
