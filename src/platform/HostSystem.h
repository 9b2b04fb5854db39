#pragma once
// What the game asks of the operating system beyond its window and its folders (UserFolders.h):
// the command line and the environment in UTF-8, whether a folder takes new files, the timer,
// the cores, and the system's own message box where it has one. HostSystemPosix.cpp answers on
// Linux, HostSystemWindows.cpp on Windows. Text is UTF-8 throughout.
#include <string>
#include <vector>

struct SDL_Window;

class HostSystem {
public:
    // The command line. Windows hands argv over in the ANSI code page; it is read again in UTF-16.
    static std::vector<std::string> Arguments(int argc, char** argv);
    // An environment variable; empty when it is not set.
    static std::string Environment(const char* name);
    // Sets a variable for this process and the libraries it loads, unless the player set it.
    static void SetEnvironmentDefault(const char* name, const char* value);
    // Whether new files can be made in the folder by this process.
    static bool FolderTakesNewFiles(const std::string& folder);
    // Sleeps last to within ms milliseconds. Windows rounds them up to 15.6 ms unless asked;
    // Linux sleeps more finely already.
    static void SetTimerResolution(unsigned ms);
    // How many processor cores this process may run on.
    static int UsableCores();
    // A Windows program without a console of its own writes its standard output and error to the
    // console it was started from, when there is one and they go nowhere else.
    static void UseParentConsole();
    // Shows the system's own box (Windows: its buttons in the player's language) and gives the
    // button chosen. False where the system has none the game uses; then SDL shows the box.
    static bool ShowMessageBox(SDL_Window* owner, const char* text, const char* caption, unsigned type, int& answer);
};
