#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/RunOptions.h"
#include "platform/InputScript.h"
#include "platform/InputSource.h"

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
    if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "drizzleborne: cannot enter the data folder %s\n", options.dataDir.c_str());
        return 2;
    }
    SetUnattendedRun(options.frames > 0);
    GameContext::Instance().SetSeedOverride(options.seed);
    GameContext::Instance().SetStartInEditor(options.editor);
    GameApp& app = GameApp::Instance();
    if (app.Initialize(options)) {
        app.Run();
        app.Shutdown();
    }
    return 0;
}
