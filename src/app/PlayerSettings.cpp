/*
 * Carries the player's settings between the settings file, the options and the parts of the game
 * that obey them. Load fills both the current settings and a copy of what the file is taken to
 * hold; Save compares the two and writes only when they differ. Problems found by Load wait in a
 * list until SetDamagedFileAside turns them into one report. The remaining methods push language,
 * volumes, keys and camera turn to their users, so a changed setting takes effect there only when
 * its method is called again.
 */
#include "app/PlayerSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/GameContext.h"
#include "platform/FilePath.h"
#include "platform/InputSource.h"
#include "platform/Messages.h"
#include "platform/SystemLanguage.h"
#include "platform/UserFolders.h"
#include "sound/SoundManager.h"
#include "stage/SaveFile.h"

namespace fs = std::filesystem;

namespace {

// A name beside path that holds no file yet, for the damaged file to keep.
std::string BackupName(const std::string& path) {
    std::string name = path + ".damaged";
    std::error_code error;
    // Tries .damaged, then .damaged.2, .damaged.3 and so on; the search ends at .damaged.999.
    for (int n = 2; fs::exists(PathFromUtf8(name), error) && n < 1000; ++n) {
        name = path + ".damaged." + std::to_string(n);
    }
    return name;
}

// Names at most three problems: of five, the first three are joined by semicolons and "and 2 more"
// follows.
std::string Summary(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < 3; ++i) text += (i > 0 ? "; " : "") + problems[i];
    if (problems.size() > 3) text += TranslateFormat("; and %s more", {std::to_string(problems.size() - 3)});
    return text;
}

}  // namespace

PlayerSettings& PlayerSettings::Instance() {
    static PlayerSettings settings;
    return settings;
}

std::string PlayerSettings::DefaultPath() {
    std::string folder = ConfigFolder();
    return folder.empty() ? std::string() : Utf8FromPath(PathFromUtf8(folder) / "settings.ini");
}

void PlayerSettings::Load(const std::string& file) {
    path = file;
    report.clear();
    problems.clear();
    settings = Settings();
    // With no file the defaults count as written, so Save creates one only after a setting
    // changes.
    written = settings;
    std::error_code error;
    if (path.empty() || !fs::exists(PathFromUtf8(path), error)) return;
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Opening a directory as a stream can succeed on some systems, hence the separate test.
    if (!in || fs::is_directory(PathFromUtf8(path), error)) {
        problems.push_back(Translate("it cannot be read"));
        return;
    }
    settings.Parse(text.str(), problems);
    written = settings;
}

void PlayerSettings::SetDamagedFileAside() {
    if (problems.empty()) return;
    std::string backup = BackupName(path);
    std::error_code error;
    // Renaming comes before the write below, which would otherwise replace the damaged file at the
    // same path.
    fs::rename(PathFromUtf8(path), PathFromUtf8(backup), error);
    report = error ? TranslateFormat(
                         "The settings file %1$s is damaged (%2$s). The game starts with the defaults for "
                         "what it could not read.",
                         {path, Summary(problems)})
                   : TranslateFormat(
                         "The settings file %1$s is damaged (%2$s). The game starts with the defaults for "
                         "what it could not read, and keeps the damaged file as %3$s.",
                         {path, Summary(problems), backup});
    // A second call then finds no problems and returns at once.
    problems.clear();
    std::string failure;
    // Calls Write and not Save: Load marked the parsed settings as written, so Save would see no
    // difference and leave no file at the path. After a failed rename nothing is written here.
    if (!error && !Write(failure)) report += "\n" + failure;
}

bool PlayerSettings::Save(std::string& failure) {
    return path.empty() || settings == written || Write(failure);
}

bool PlayerSettings::Write(std::string& failure) {
    std::error_code error;
    // The error is not looked at; whether the write succeeded is decided by SaveFile alone.
    fs::create_directories(PathFromUtf8(path).parent_path(), error);
    std::ostringstream messages;
    if (!SaveFile(path, settings.Text(), messages)) {
        failure = messages.str();
        // The messages may end in a newline, which would leave an empty line where the reason is
        // shown.
        if (!failure.empty() && failure.back() == '\n') failure.pop_back();
        return false;
    }
    // Updated only on success, so after a failure the next Save tries again.
    written = settings;
    return true;
}

void PlayerSettings::UseLanguage(const std::string& forThisRun) {
    // The run's language is remembered, so later calls without an argument keep it until
    // ChangeLanguage clears it.
    if (!forThisRun.empty()) runLanguage = forThisRun;
    const std::string& choice = !runLanguage.empty() ? runLanguage : settings.language;
    // "auto" becomes the system's list of languages; any other choice is a list of one.
    std::vector<std::string> wanted = choice == "auto" ? SystemLanguages() : std::vector<std::string>{choice};
    std::string problem;
    Messages::Use(wanted, catalogueFolders, problem);
    if (!problem.empty()) ReportLine(problem);
}

void PlayerSettings::ChangeLanguage(const std::string& choice) {
    settings.language = choice;
    // Cleared first, since a language given for the run would win over the new choice in
    // UseLanguage.
    runLanguage.clear();
    UseLanguage();
}

void PlayerSettings::ApplyVolumes() {
    SoundManager::Instance().SetVolumes(settings.musicVolume, settings.effectsVolume);
}

void PlayerSettings::EnterPlay() {
    BYTE map[256];
    settings.keys.FillKeyMap(map);
    InputSource::Instance().SetKeyMap(map);
    GameContext& context = GameContext::Instance();
    // Without a camera the turn settings are skipped, so they reach a camera made later only
    // through another call.
    if (context.camera != nullptr) context.camera->SetInverted(settings.invertTurn, settings.invertPitch);
}

void PlayerSettings::LeavePlay() {
    InputSource::Instance().SetKeyMap(nullptr);
}

// An empty optional hands the decision back to the settings, because the getters use value_or.
void PlayerSettings::PlayForThisRun(std::optional<bool> cameraRelativeSteering, std::optional<bool> hints) {
    runCameraRelative = cameraRelativeSteering;
    runHints = hints;
}
