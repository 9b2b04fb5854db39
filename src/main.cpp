/*
 * Starts the game: settings and language come first, then the options, an optional input script,
 * the data folder, and at last the app's initialize, run and shutdown. Bad options, an unreadable
 * script or an unusable data folder end with exit code 2, a failed initialization with 1, and
 * help, version or a finished run with 0.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/PlayerSettings.h"
#include "app/RunOptions.h"
#include "platform/DataFolder.h"
#include "platform/FilePath.h"
#include "platform/HostSystem.h"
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
    // From /opt/g/bin, an installed locale of ../share/locale becomes /opt/g/share/locale;
    // lexically_normal folds the dots without looking at the disk.
    return {Utf8FromPath(PathFromUtf8(program) / "locale"),
            Utf8FromPath((PathFromUtf8(program) / DRIZZLE_INSTALLED_LOCALE).lexically_normal())};
}

void SayError(const std::string& text) {
    std::fprintf(stderr, "drizzleborne: %s\n", text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    HostSystem::UseParentConsole();
    PlayerSettings& settings = PlayerSettings::Instance();
    settings.SetCatalogueFolders(CatalogueFolders());
    settings.Load(PlayerSettings::DefaultPath());
    settings.UseLanguage();
    // The options in UTF-8 on every system, so that a folder like "Jürgen" is found.
    std::vector<std::string> arguments = HostSystem::Arguments(argc, argv);
    // These pointers lead into the strings of arguments, which must stay unchanged while they are
    // used. The closing null mirrors argv and is left out of the count given to Parse.
    std::vector<char*> utf8Argv;
    for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
    utf8Argv.push_back(nullptr);
    RunOptions options;
    std::string error;
    if (!options.Parse(static_cast<int>(arguments.size()), utf8Argv.data(), error)) {
        SayError(error);
        return 2;
    }
    // A language given as an option replaces the one from the settings, before the help text is
    // fetched.
    if (!options.language.empty()) settings.UseLanguage(options.language);
    if (options.help) {
        std::fputs(RunOptions::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("drizzleborne %s\n", DRIZZLE_VERSION);
        return 0;
    }
    // Loaded before current_path moves below, while a relative path still means the folder the
    // program was started in.
    if (!options.scriptPath.empty()) {
        InputScript script;
        if (!script.Load(options.scriptPath, error)) {
            SayError(error);
            return 2;
        }
        InputSource::Instance().UseScript(script);
    }
    SetUnattendedRun(options.frames > 0);
    std::string environment = HostSystem::Environment("DRIZZLEBORNE_DATA");
    DataFolderChoice data =
        DataFolder::Find(options.dataDir, environment.c_str(), DataFolder::Installed(ProgramFolder(), DRIZZLE_INSTALLED_DATA));
    std::error_code entered;
    // With an error_code the call reports failure in entered instead of throwing, so a missing
    // folder and one that cannot be entered share the same exit.
    if (!data.path.empty()) std::filesystem::current_path(PathFromUtf8(data.path), entered);
    if (data.path.empty() || entered) {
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
    // Reached only after the options and the data folder are accepted; a help or version call ends
    // before this.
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
