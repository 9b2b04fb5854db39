#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/PlaySettings.h"
#include "app/RunOptions.h"
#include "platform/DataFolder.h"
#include "platform/InputScript.h"
#include "platform/InputSource.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
    RunOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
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
    DataFolderChoice data = DataFolder::Find(options.dataDir, std::getenv("DRIZZLEBORNE_DATA"),
                                             DataFolder::Installed("/proc/self/exe", DRIZZLE_INSTALLED_DATA));
    if (data.path.empty() || chdir(data.path.c_str()) != 0) {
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
    PlaySettings::Instance().steering = options.steering;
    PlaySettings::Instance().hints = options.hints;
    GameApp& app = GameApp::Instance();
    if (options.headless ? app.InitializeHeadless(options) : app.Initialize(options)) {
        app.Run();
        app.Shutdown();
    }
    return 0;
}
