#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/PlayerSettings.h"
#include "app/RunOptions.h"
#include "platform/DataFolder.h"
#include "platform/InputScript.h"
#include "platform/InputSource.h"
#include "platform/Messages.h"
#include "platform/UserFolders.h"
#include "platform/Window.h"

namespace {

// The build's catalogues lie beside the program, an install's under its share/locale.
std::vector<std::string> CatalogueFolders() {
    std::string program = ProgramFolder();
    if (program.empty()) return {};
    return {(std::filesystem::path(program) / "locale").string(),
            (std::filesystem::path(program) / DRIZZLE_INSTALLED_LOCALE).lexically_normal().string()};
}

void SayError(const std::string& text) {
    std::fprintf(stderr, "drizzleborne: %s\n", text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    PlayerSettings& settings = PlayerSettings::Instance();
    settings.SetCatalogueFolders(CatalogueFolders());
    settings.Load(PlayerSettings::DefaultPath());
    settings.UseLanguage();
    RunOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        SayError(error);
        return 2;
    }
    if (!options.language.empty()) settings.UseLanguage(options.language);
    if (options.help) {
        std::fputs(RunOptions::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("drizzleborne %s\n", DRIZZLE_VERSION);
        return 0;
    }
    if (!options.scriptPath.empty()) {
        InputScript script;
        if (!script.Load(options.scriptPath, error)) {
            SayError(error);
            return 2;
        }
        InputSource::Instance().UseScript(script);
    }
    SetUnattendedRun(options.frames > 0);
    DataFolderChoice data = DataFolder::Find(options.dataDir, std::getenv("DRIZZLEBORNE_DATA"),
                                             DataFolder::Installed("/proc/self/exe", DRIZZLE_INSTALLED_DATA));
    if (data.path.empty() || chdir(data.path.c_str()) != 0) {
        std::string text =
            data.path.empty() ? data.report : TranslateFormat("Cannot enter the data folder %s", {data.path});
        SayError(text);
        // Started from a menu there is no terminal to read: say it in a box as well.
        bool attended = options.frames == 0 && options.scriptPath.empty();
        if (attended && Window::ConnectDisplay()) {
            MessageBoxA(nullptr, text.c_str(), "Drizzleborne", MB_OK | MB_ICONERROR);
        }
        return 2;
    }
    settings.SetDamagedFileAside();
    GameContext::Instance().SetSeedOverride(options.seed);
    GameContext::Instance().SetStartInEditor(options.editor);
    settings.PlayForThisRun(options.cameraRelativeSteering, options.hints);
    GameApp& app = GameApp::Instance();
    // Without a display or a device the game cannot be played; it has said why.
    if (!(options.headless ? app.InitializeHeadless(options) : app.Initialize(options))) return 1;
    app.Run();
    app.Shutdown();
    return 0;
}
