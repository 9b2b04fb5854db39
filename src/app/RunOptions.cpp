/*
 * Turns the command line into the fields of RunOptions and holds the help text that describes
 * them. Parse walks the arguments once from left to right. Flags set a field, and the other
 * options take the next argument, check it and store it. The first bad argument stops the walk
 * with a translated one-line reason in error. Paths of files the run writes are made absolute
 * during the walk, so Parse has to run before the program changes its working folder.
 * FixedRenderScale is asked afterwards, since it weighs several finished fields against the
 * player's setting.
 */
#include "app/RunOptions.h"

#include <cstdlib>
#include <filesystem>

#include "platform/FilePath.h"
#include "platform/Messages.h"

namespace {

// Succeeds only when the whole text is one decimal number from min to max. strtoll stops at the
// first character it cannot use, so "12x" leaves end on the x and fails. A number too big for long
// long comes back as the largest one, which the range check refuses as long as max is smaller.
// value is overwritten even on failure, so callers must look at the result first.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && value >= min && value <= max;
}

// Splits at the first colon, so the file name may hold colons of its own: "120:shot.png" gives
// frame 120 and "shot.png". A text with no colon, nothing after it or no number before it fails
// and leaves out as it was. Frames count from 1, and the upper bound of 1 << 30 keeps the cast to
// int exact.
bool ParseFrameFile(const std::string& text, std::pair<int, std::string>& out) {
    auto colon = text.find(':');
    long long frame = 0;
    if (colon == std::string::npos || colon + 1 >= text.size() ||
        !ParseNumber(text.substr(0, colon), 1, 1 << 30, frame)) {
        return false;
    }
    out = {static_cast<int>(frame), text.substr(colon + 1)};
    return true;
}

// The game enters its data folder before it writes anything: a file named on the command line
// is where the player's shell would put it, not inside the game's data.
std::string FromHere(const std::string& path) {
    // absolute() works from the current working folder at the time of the call. It reports trouble
    // through error instead of throwing, and the path then stays as it was typed.
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(PathFromUtf8(path), error);
    return error ? path : Utf8FromPath(whole);
}

}  // namespace

// One string literal, joined from its lines, so each line needs its own \n. Nothing ties it to
// Parse: an option added, renamed or given another range there must be changed here by hand, and
// so must the wording of Parse's error messages.
const char* RunOptions::Usage() {
    return "Usage: drizzleborne [options]\n"
           "  --windowed            play in a window for this run, without asking\n"
           "  --fullscreen          play full screen for this run, without asking\n"
           "  --language L          speak L (auto, en or ja) for this run\n"
           "  --data DIR            read the game's data from DIR (without it: DRIZZLEBORNE_DATA,\n"
           "                        then the installed data, then ./data, then the working folder)\n"
           "  --editor              start in the level editor on the first area instead of\n"
           "                        the title (F: objects or stage, M: save; see README)\n"
           "  --seed N              seed the game's random numbers with N\n"
           "  --script FILE         take input frame by frame from FILE; message boxes are\n"
           "                        answered with their default button and printed instead\n"
           "  --frames N            end after N frames; message boxes are printed, not shown\n"
           "  --no-pace             do not wait between frames\n"
           "  --headless            no window and no drawing, for tests: the game's state\n"
           "                        comes out as in a window; needs --frames or a script\n"
           "  --capture N:FILE.png  write the picture of frame N (repeatable)\n"
           "  --capture-window N:FILE.png  write frame N as the window shows it, full screen\n"
           "                        with its bars (repeatable)\n"
           "  --state N:FILE.json   write the game's state after frame N's update (repeatable)\n"
           "  --state-log FILE      write the game's state after every frame's update, one line each\n"
           "  --digest FILE         write one line per frame: the frame and a hash of the exact\n"
           "                        state after its update, to find where two runs part\n"
           "  --record FILE         write this run's input as a script, to replay with --script\n"
           "  --stats FILE          write one CSV line per frame: frame, scene, area, update ms,\n"
           "                        draw ms (issuing the draw calls), present ms (waiting for\n"
           "                        the picture), whole frame ms (without the pacing sleep), the\n"
           "                        scale the 3-D scene was drawn at, the game thread's processor\n"
           "                        ms, the draws handed to the GPU, and, where the game chooses\n"
           "                        the scale, why it chose it\n"
           "  --render-scale S      draw the 3-D scene at S (0.25 to 1) times the picture's\n"
           "                        size and scale it up, the HUD and screens sharp on top;\n"
           "                        'auto': the game chooses (the default in play: it draws\n"
           "                        smaller when frames run long; 1 in scripted runs)\n"
           "  --steering MODE       classic (the arrows walk along the camera's view, which turns\n"
           "                        after him) or camera-relative (the arrows walk him that way on\n"
           "                        the screen and the camera follows gently behind)\n"
           "  --no-hints            no lines at the bottom of the screen teaching the controls\n"
           "  --version             print the version\n"
           "  --help                show this text\n"
           "Settings are kept in $XDG_CONFIG_HOME/drizzleborne/settings.ini (see README).\n"
           "Script lines: '10 press Return', '300-360 hold Up', '400-420 mouse 640 360',\n"
           "'400-420 hold RButton', '430 wheel -120', '900 close', '500 focus lost',\n"
           "'600 resize 960 720'; keys: Return Escape Space Left Up Right Down A-Z 0-9 F1-F12\n"
           "and the others' names (LShift, Comma, Pause...), buttons LButton RButton MButton.\n"
           "'use pause': Escape in play pauses, as for a player (else it leaves at once);\n"
           "'use bindings': the keys go through the player's key bindings. A script's own\n"
           "gamepad: '5 pad plug', '10 pad press start', '20-80 pad hold a',\n"
           "'20-80 pad axis leftx 32767', '90 pad unplug', with SDL's button and axis names.\n";
}

// The order of the tests is the order of precedence: 'auto' on the command line, then a number on
// the command line, then full size for scripted runs, then the player's setting. So "--frames 100
// --render-scale auto" still lets the game choose, while "--frames 100" alone gives 1 whatever the
// setting says.
std::optional<float> RunOptions::FixedRenderScale(std::optional<float> setting) const {
    if (renderScaleAuto) return std::nullopt;
    if (renderScale.has_value()) return renderScale;
    // headless is not listed because Parse accepts it only with a frame count or a script, and
    // both are tested here. Recording, statistics, digests and state logs do not count as scripted
    // by themselves, so such a run follows the player's setting.
    bool scripted = !scriptPath.empty() || frames > 0 || noPace || !captures.empty() || !windowCaptures.empty() ||
                    !states.empty();
    if (scripted) return 1.0f;
    return setting;
}

// Fields are written as the options are met, so after a failure those before the bad one are
// already set. A repeated option overwrites its earlier value, except captures, window captures
// and states, which add up. --help and --version only set a flag: the walk goes on, and a bad
// option after them still fails.
bool RunOptions::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Takes the argument after the option, whatever it looks like, so "--data --editor" names
        // a folder called "--editor". Moving i forward here keeps the loop from reading the value
        // as an option of its own. When nothing follows, error is filled in and the caller only
        // has to return false.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = TranslateFormat("%s needs a value", {option});
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (option == "--windowed") {
            fullScreen = false;
        } else if (option == "--fullscreen") {
            fullScreen = true;
        } else if (option == "--editor") {
            editor = true;
        } else if (option == "--no-pace") {
            noPace = true;
        } else if (option == "--no-hints") {
            hints = false;
        } else if (option == "--steering") {
            if (!value(text)) return false;
            if (text == "classic" || text == "camera-relative") {
                // Assigning either result sets the optional, so "classic" on the command line is a
                // choice too and differs from leaving the option out.
                cameraRelativeSteering = text == "camera-relative";
            } else {
                error = TranslateFormat("--steering takes classic or camera-relative, not '%s'", {text});
                return false;
            }
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--version") {
            version = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--language") {
            if (!value(text)) return false;
            if (text != "auto" && text != "en" && text != "ja") {
                error = TranslateFormat("--language takes auto, en or ja, not '%s'", {text});
                return false;
            }
            language = text;
        } else if (option == "--data") {
            if (!value(dataDir)) return false;
        } else if (option == "--script") {
            // The script is only read, so its path stays as typed, as the data folder's does. The
            // paths of written files go through FromHere.
            if (!value(scriptPath)) return false;
        } else if (option == "--record") {
            if (!value(recordPath)) return false;
            recordPath = FromHere(recordPath);
        } else if (option == "--digest" || option == "--state-log") {
            // The two options differ only in the field they fill, so a reference picks it and the
            // steps after it are shared.
            std::string& path = option == "--digest" ? digestPath : stateLogPath;
            if (!value(path)) return false;
            path = FromHere(path);
        } else if (option == "--stats") {
            if (!value(statsPath)) return false;
            statsPath = FromHere(statsPath);
        } else if (option == "--seed") {
            if (!value(text)) return false;
            // The range is exactly that of an unsigned 32-bit number, so the cast below loses
            // nothing. A minus sign gets through strtoll but fails the lower bound of 0.
            if (!ParseNumber(text, 0, 0xFFFFFFFFll, number)) {
                error = TranslateFormat("--seed takes a number from 0 to 4294967295, not '%s'", {text});
                return false;
            }
            seed = static_cast<std::uint32_t>(number);
        } else if (option == "--frames") {
            if (!value(text)) return false;
            // Starts at 1 because 0 in frames means no limit, which is said by leaving the option
            // out.
            if (!ParseNumber(text, 1, 1 << 30, number)) {
                error = TranslateFormat("--frames takes a positive number, not '%s'", {text});
                return false;
            }
            frames = static_cast<int>(number);
        } else if (option == "--render-scale") {
            if (!value(text)) return false;
            if (text == "auto") {
                // The flag and the number exclude each other: each form clears the other, so the
                // last --render-scale on the line wins.
                renderScaleAuto = true;
                renderScale.reset();
                continue;
            }
            char* end = nullptr;
            float scale = std::strtof(text.c_str(), &end);
            // Written as a negated range so that "nan", which strtof accepts, is refused too: each
            // comparison with it is false. The tests "scale < 0.25f || scale > 1.0f" would let it
            // through.
            if (text.empty() || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f)) {
                error = TranslateFormat("--render-scale takes 'auto' or a number from 0.25 to 1, not '%s'", {text});
                return false;
            }
            renderScale = scale;
            renderScaleAuto = false;
        } else if (option == "--capture" || option == "--capture-window" || option == "--state") {
            if (!value(text)) return false;
            std::pair<int, std::string> entry;
            if (!ParseFrameFile(text, entry)) {
                error = TranslateFormat("%s takes FRAME:FILE with a frame from 1, not '%s'", {option, text});
                return false;
            }
            // Only the file part is made absolute, after the split, because the frame number in
            // front would otherwise become part of the path.
            entry.second = FromHere(entry.second);
            (option == "--capture" ? captures : option == "--state" ? states : windowCaptures).push_back(entry);
        } else {
            error = TranslateFormat("unknown option '%s' (see --help)", {option});
            return false;
        }
    }
    // Checked after the loop because --frames or --script may come later on the line than
    // --headless.
    if (headless && frames == 0 && scriptPath.empty()) {
        error = Translate("--headless needs --frames or --script: nobody could play or close it");
        return false;
    }
    return true;
}
