/*
 * Reads and writes the player's settings as key = value text through one table, in which each key
 * has a function to read its value and one to write it. Parse cuts the text into lines and hands
 * each value to the entry with its key, while Text walks the same table to write the file. Keys
 * without an entry go from Parse to Settings::unknown, and Text puts them after the known ones.
 * What an entry writes must be something its own reader accepts, or a saved setting would be lost
 * at the next start.
 */
#include "app/Settings.h"

#include <charconv>
#include <cstdlib>
#include <functional>

#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

namespace {

// Holds no setting itself: both functions are given the Settings to work on, so one table serves
// them all. A read that returns false makes Parse report the line.
struct Entry {
    std::string key;
    // False when the value is not one the setting takes.
    std::function<bool(Settings&, const std::string&)> read;
    std::function<std::string(const Settings&)> write;
};

// Writes value only on success, so a field passed in directly keeps what it held when the text is
// bad. An empty text, trailing characters or a number out of range all fail. strtol clamps a
// number too large for long, and the range check then refuses it.
bool ParseWhole(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

// yes and no are kept as bare pointers inside the table, so they must last as long as it does, as
// string literals do. The comparisons are still by content, because value is a std::string. Case
// counts: "On" is not "on".
Entry Choice(const char* key, bool Settings::*field, const char* yes, const char* no) {
    return Entry{key,
                 [=](Settings& s, const std::string& value) {
                     if (value != yes && value != no) return false;
                     s.*field = value == yes;
                     return true;
                 },
                 [=](const Settings& s) { return std::string(s.*field ? yes : no); }};
}

Entry Percent(const char* key, int Settings::*field) {
    return Entry{key, [=](Settings& s, const std::string& value) { return ParseWhole(value, 0, 100, s.*field); },
                 [=](const Settings& s) { return std::to_string(s.*field); }};
}

Entry Key(PlayAction action) {
    return Entry{std::string("key_") + KeyBindings::SettingName(action),
                 [=](Settings& s, const std::string& value) {
                     // The file holds the key's name, not its number. A name that gives no
                     // bindable key, or a key that Bind refuses, makes the line a bad one.
                     int vk = VirtualKeyFromName(value);
                     return KeyBindings::CanBind(vk) && s.keys.Bind(action, vk);
                 },
                 [=](const Settings& s) { return std::string(VirtualKeyName(s.keys.KeyFor(action))); }};
}

// Built once, at the first call, and shared from then on. The order here is the order of the lines
// in the written file, with the key bindings last.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> entries = {
            {"fullscreen",
             [](Settings& s, const std::string& value) {
                 if (value != "ask" && value != "yes" && value != "no") return false;
                 s.fullScreen = value == "ask" ? std::nullopt : std::optional<bool>(value == "yes");
                 return true;
             },
             [](const Settings& s) {
                 return std::string(!s.fullScreen ? "ask" : *s.fullScreen ? "yes" : "no");
             }},
            {"window_size",
             [](Settings& s, const std::string& value) {
                 if (value == "fit") {
                     // A width of 0 is what "fit" is stored as, and the writer below tests the
                     // width alone, so both are cleared together.
                     s.windowWidth = s.windowHeight = 0;
                     return true;
                 }
                 std::size_t x = value.find('x');
                 int w = 0, h = 0;
                 // Both halves go into locals first, so "1280xabc" changes neither width nor
                 // height. "1280x720" splits at the x into 1280 and 720. The lower bound of 320
                 // also keeps a typed width from being 0, which would mean "fit".
                 if (x == std::string::npos || !ParseWhole(value.substr(0, x), 320, 16384, w) ||
                     !ParseWhole(value.substr(x + 1), 180, 16384, h)) {
                     return false;
                 }
                 s.windowWidth = w;
                 s.windowHeight = h;
                 return true;
             },
             [](const Settings& s) {
                 return s.windowWidth == 0 ? std::string("fit")
                                           : std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
             }},
            Percent("music_volume", &Settings::musicVolume),
            Percent("effects_volume", &Settings::effectsVolume),
            {"render_scale",
             [](Settings& s, const std::string& value) {
                 if (value == "auto") {
                     s.renderScale.reset();
                     return true;
                 }
                 char* end = nullptr;
                 float scale = std::strtof(value.c_str(), &end);
                 if (value.empty() || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f)) return false;
                 s.renderScale = scale;
                 return true;
             },
             [](const Settings& s) {
                 if (!s.renderScale) return std::string("auto");
                 // The shortest text that reads back as the same number.
                 char text[32];
                 // to_chars puts no zero at the end, so the string is built from the start and
                 // written.ptr.
                 auto written = std::to_chars(text, text + sizeof text, *s.renderScale);
                 return std::string(text, written.ptr);
             }},
            Choice("camera_turn", &Settings::invertTurn, "inverted", "normal"),
            Choice("camera_pitch", &Settings::invertPitch, "inverted", "normal"),
            Choice("steering", &Settings::cameraRelativeSteering, "camera", "classic"),
            Choice("hints", &Settings::hints, "on", "off"),
            {"language",
             [](Settings& s, const std::string& value) {
                 if (value != "auto" && value != "en" && value != "ja") return false;
                 s.language = value;
                 return true;
             },
             [](const Settings& s) { return s.language; }},
        };
        // Each action from 0 to kActions - 1 gets a line, so a new action needs a SettingName but
        // no change here.
        for (int i = 0; i < KeyBindings::kActions; ++i) entries.push_back(Key(static_cast<PlayAction>(i)));
        return entries;
    }();
    return table;
}

// Drops a carriage return at the end as well, so files with Windows line ends read the same. The
// result points into the text it was given and lives no longer than that.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Written anew from the fields: comment lines that Parse skipped are not kept, and the two lines
// below take their place.
std::string Settings::Text() const {
    std::string text =
        "# Drizzleborne's settings, as its options screen writes them. One setting a line, key = value;\n"
        "# the game's README lists every key. A line the game cannot read gets its default.\n";
    for (const Entry& entry : Table()) text += entry.key + " = " + entry.write(*this) + "\n";
    for (const auto& [key, value] : unknown) text += key + " = " + value + "\n";
    return text;
}

// Changes only the settings that good lines name and adds to unknown and problems without clearing
// them. Start from a fresh Settings if a bad line is to mean the default. When a key comes twice,
// the later good line wins.
void Settings::Parse(std::string_view text, std::vector<std::string>& problems) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number in a problem is the
        // one a text editor shows.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::size_t equals = line.find('=');
        // A line without an equals sign gets an empty key and so counts as bad. Only the first
        // equals sign splits, and later ones belong to the value.
        std::string key(Trim(line.substr(0, equals == std::string_view::npos ? 0 : equals)));
        std::string value(equals == std::string_view::npos ? "" : Trim(line.substr(equals + 1)));
        bool known = false;
        // A zero byte inside a line is refused here because the number readers work on C strings:
        // "50", a zero byte and then more text would pass as 50.
        bool good = !key.empty() && line.find('\0') == std::string_view::npos;
        for (const Entry& entry : Table()) {
            if (good && entry.key == key) {
                known = true;
                good = entry.read(*this, value);
                break;
            }
        }
        if (!good) {
            // Cut to 60 bytes so that a file of some other kind cannot fill the message. The cut
            // may fall inside a UTF-8 character, which does no harm, as each byte outside plain
            // ASCII becomes a question mark.
            std::string shown(line.substr(0, 60));
            // Shown as plain text whatever the file held.
            for (char& c : shown) {
                auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20 || byte >= 0x7F) c = '?';
            }
            problems.push_back(TranslateFormat("line %s: \"%s\"", {std::to_string(number), shown}));
        } else if (!known) {
            unknown.emplace_back(key, value);
        }
    }
}
