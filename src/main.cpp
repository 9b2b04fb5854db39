#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/RunOptions.h"
#include "platform/DataFolder.h"
#include "platform/FilePath.h"
#include "platform/HostSystem.h"
#include "platform/InputScript.h"
#include "platform/InputSource.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    HostSystem::UseParentConsole();
    // The options in UTF-8 on every system, so that a folder like "Jürgen" is found.
    std::vector<std::string> arguments = HostSystem::Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
    utf8Argv.push_back(nullptr);
    RunOptions options;
    std::string error;
    if (!options.Parse(static_cast<int>(arguments.size()), utf8Argv.data(), error)) {
        std::fprintf(stderr, "drizzleborne: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(RunOptions::Usage(), stdout);
        return 0;
    }
    if (!options.scriptPath.empty()) {
        InputScript script;
        if (!script.Load(options.scriptPath, error)) {
            std::fprintf(stderr, "drizzleborne: %s\n", error.c_str());
            return 2;
        }
        InputSource::Instance().UseScript(script);
    }
    SetUnattendedRun(options.frames > 0);
    std::string environment = HostSystem::Environment("DRIZZLEBORNE_DATA");
    DataFolderChoice data = DataFolder::Find(options.dataDir, environment.c_str(),
                                             DataFolder::Installed(HostSystem::ProgramPath(), DRIZZLE_INSTALLED_DATA));
    std::error_code entered;
    if (!data.path.empty()) std::filesystem::current_path(PathFromUtf8(data.path), entered);
    if (data.path.empty() || entered) {
        std::string text = data.path.empty() ? data.report : "Cannot enter the data folder " + data.path;
        std::fprintf(stderr, "drizzleborne: %s\n", text.c_str());
        // Started from a menu there is no terminal to read: say it in a box as well.
        bool attended = options.frames == 0 && options.scriptPath.empty();
        if (attended && Window::ConnectDisplay()) {
            MessageBoxA(nullptr, text.c_str(), "Drizzleborne", MB_OK | MB_ICONERROR);
        }
        return 2;
    }
    GameContext::Instance().SetSeedOverride(options.seed);
    GameContext::Instance().SetStartInEditor(options.editor);
    GameApp& app = GameApp::Instance();
    if (options.headless ? app.InitializeHeadless(options) : app.Initialize(options)) {
        app.Run();
        app.Shutdown();
    }
    return 0;
}
