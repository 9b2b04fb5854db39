/*
 * Parses a text script of input into a list of lines, each with a range of frames, and answers
 * what the input is at a given frame. Parse checks words, names and ranges once, so the queries
 * can use the stored values as array indices directly. Each query scans the whole list and keeps
 * no state between calls, so frames may be asked for in any order. Cursor position and pad
 * connection last until a later line changes them; the other kinds hold just within their frames.
 */
#include "platform/InputScript.h"

#include <SDL_gamecontroller.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/FilePath.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

namespace {

// Accepts a word only if the whole of it is a number that fits an int.
bool ParseInt(const std::string& word, int& value) {
    if (word.empty()) {
        return false;
    }
    std::size_t used = 0;
    try {
        value = std::stoi(word, &used);
    } catch (...) {
        return false;
    }
    // std::stoi stops at the first character it cannot use, so "12x" reads as 12 with two
    // characters used and is refused here.
    return used == word.size();
}

// "7" gives 7 to 7 and "5-9" gives 5 to 9. "9-5" and "0" fail the last test, and "-3" fails
// because the part before the dash is empty.
bool ParseFrames(const std::string& word, int& first, int& last) {
    auto dash = word.find('-');
    if (dash == std::string::npos) {
        if (!ParseInt(word, first)) {
            return false;
        }
        last = first;
    } else if (!ParseInt(word.substr(0, dash), first) || !ParseInt(word.substr(dash + 1), last)) {
        return false;
    }
    return first >= 1 && last >= first;
}

bool InFrames(const InputScript::Line& line, int frame) {
    // Both ends belong to the range.
    return frame >= line.first && frame <= line.last;
}

// "pad plug", "pad unplug", "pad press|hold BUTTON", "pad axis AXIS VALUE", with SDL's
// names for buttons and axes (a, b, x, y, start, back, dpup, leftx, righty, ...).
std::string ParsePad(const std::vector<std::string>& w, InputScript::Line& line) {
    using Kind = InputScript::Line::Kind;
    // Returns an empty string for success and otherwise the reason. Words 0 and 1 are the frames
    // and "pad", so the verb is word 2.
    const std::string verb = w.size() > 2 ? w[2] : "";
    if (verb == "plug" || verb == "unplug") {
        // Plugging is a change at one moment whose effect lasts, so a range of frames is refused.
        if (w.size() != 3 || line.last != line.first) {
            return TranslateFormat("pad %s takes one frame and nothing more", {verb});
        }
        line.kind = verb == "plug" ? Kind::PadPlug : Kind::PadUnplug;
        return "";
    }
    if (verb == "press" || verb == "hold") {
        if (w.size() != 4) return TranslateFormat("pad %s takes one button name", {verb});
        if (verb == "press" && line.last != line.first) return Translate("press takes one frame");
        line.kind = Kind::PadButton;
        line.vk = SDL_GameControllerGetButtonFromString(w[3].c_str());
        // SDL gives -1 for a name it does not know. The upper bound matters as well, since PadAt
        // uses the number as an index into the buttons.
        if (line.vk < 0 || line.vk >= GamepadState::kButtons) return TranslateFormat("unknown pad button '%s'", {w[3]});
        return "";
    }
    if (verb == "axis") {
        // The limits are those of a 16-bit signed value, to which PadAt narrows it.
        if (w.size() != 5 || !ParseInt(w[4], line.x) || line.x < -32768 || line.x > 32767) {
            return Translate("pad axis takes an axis name and a value from -32768 to 32767");
        }
        line.kind = Kind::PadAxis;
        line.vk = SDL_GameControllerGetAxisFromString(w[3].c_str());
        if (line.vk < 0 || line.vk >= GamepadState::kAxes) return TranslateFormat("unknown pad axis '%s'", {w[3]});
        return "";
    }
    return Translate("pad takes plug, unplug, press, hold or axis");
}

}  // namespace

// Reads line by line and stops at the first mistake. The reported number counts blank and comment
// lines too, so it matches what an editor shows.
bool InputScript::Parse(const std::string& text, std::string& error) {
    // Starting clean lets one object parse several scripts in turn.
    lines.clear();
    asksForPause = false;
    asksForBindings = false;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        auto hash = raw.find('#');
        // Without a hash, find gives npos and substr takes the whole line. Splitting at white
        // space also drops the carriage return of Windows line endings.
        std::istringstream words(raw.substr(0, hash));
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = TranslateFormat("script line %s: %s", {std::to_string(number), why});
            // The lines read so far are thrown away, so a script with a mistake does not play in
            // part.
            lines.clear();
            return false;
        };
        // These lines carry no frame, so they must be handled before the first word is read as
        // one.
        if (w[0] == "use") {
            // How the run treats the script, for the whole run.
            if (w.size() == 2 && w[1] == "pause") {
                asksForPause = true;
            } else if (w.size() == 2 && w[1] == "bindings") {
                asksForBindings = true;
            } else {
                return fail(Translate("use takes pause or bindings"));
            }
            continue;
        }
        Line line{};
        if (!ParseFrames(w[0], line.first, line.last)) {
            return fail(TranslateFormat("bad frame or frame range '%s'", {w[0]}));
        }
        if (w.size() < 2) {
            return fail(Translate("missing command"));
        }
        const std::string& command = w[1];
        if (command == "press" || command == "hold") {
            if (w.size() != 3) {
                return fail(TranslateFormat("%s takes one key name", {command}));
            }
            // A press is stored as a hold whose range is one frame, so the queries need no
            // separate case for it.
            line.kind = Line::Kind::Hold;
            line.vk = VirtualKeyFromName(w[2]);
            // A negative number marks an unknown name and has to be refused, because StateAt uses
            // it as an index into the keys.
            if (line.vk < 0) {
                return fail(TranslateFormat("unknown key '%s'", {w[2]}));
            }
            if (command == "press" && line.last != line.first) {
                return fail(Translate("press takes one frame"));
            }
        } else if (command == "mouse") {
            if (w.size() != 4 || !ParseInt(w[2], line.x) || !ParseInt(w[3], line.y)) {
                return fail(Translate("mouse takes two whole numbers"));
            }
            line.kind = Line::Kind::Mouse;
        } else if (command == "wheel") {
            if (w.size() != 3 || !ParseInt(w[2], line.x) || line.x < -32768 || line.x > 32767) {
                return fail(Translate("wheel takes one delta"));
            }
            line.kind = Line::Kind::Wheel;
        } else if (command == "close") {
            if (w.size() != 2) {
                return fail(Translate("close takes nothing more"));
            }
            line.kind = Line::Kind::Close;
        } else if (command == "focus") {
            if (w.size() != 3 || w[2] != "lost") {
                return fail(Translate("focus takes lost"));
            }
            line.kind = Line::Kind::FocusLost;
        } else if (command == "resize") {
            // Both sizes are bounded, from 64 by 36 up to 16384 each way.
            if (w.size() != 4 || !ParseInt(w[2], line.x) || !ParseInt(w[3], line.y) || line.x < 64 || line.y < 36 ||
                line.x > 16384 || line.y > 16384) {
                return fail(Translate("resize takes a width and a height in pixels"));
            }
            line.kind = Line::Kind::Resize;
        } else if (command == "pad") {
            std::string why = ParsePad(w, line);
            if (!why.empty()) {
                return fail(why);
            }
        } else {
            return fail(TranslateFormat("unknown command '%s'", {command}));
        }
        lines.push_back(line);
    }
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    // A file that cannot be opened returns before Parse, so lines from an earlier script remain.
    if (!file) {
        error = TranslateFormat("cannot read script %s", {path});
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

// Builds the state from nothing for the frame: keys without a hold line are up, and the cursor is
// at 0, 0 until the first mouse line begins.
void InputScript::StateAt(int frame, InputFrame& out) const {
    std::memset(out.keys, 0, sizeof out.keys);
    out.mouseX = 0;
    out.mouseY = 0;
    int mouseFrom = 0;
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::Hold && InFrames(line, frame)) {
            // The high bit marks a key as down, the same bit InputRecorder tests.
            out.keys[line.vk] = 0x80;
        }
        // The cursor stays where the latest mouse line that has begun put it.
        if (line.kind == Line::Kind::Mouse && line.first <= frame && line.first >= mouseFrom) {
            mouseFrom = line.first;
            out.mouseX = line.x;
            out.mouseY = line.y;
        }
    }
}

// One frame may have several wheel lines, so all deltas are given, in file order. A line with a
// range gives its delta again in each of its frames.
std::vector<int> InputScript::WheelAt(int frame) const {
    std::vector<int> deltas;
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::Wheel && InFrames(line, frame)) {
            deltas.push_back(line.x);
        }
    }
    return deltas;
}

bool InputScript::Has(Line::Kind kind, int frame) const {
    for (const Line& line : lines) {
        if (line.kind == kind && InFrames(line, frame)) {
            return true;
        }
    }
    return false;
}

bool InputScript::CloseAt(int frame) const {
    return Has(Line::Kind::Close, frame);
}

bool InputScript::FocusLostAt(int frame) const {
    return Has(Line::Kind::FocusLost, frame);
}

// The first matching line in the file wins. Without one, width and height are left as they were.
bool InputScript::ResizeAt(int frame, int& width, int& height) const {
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::Resize && InFrames(line, frame)) {
            width = line.x;
            height = line.y;
            return true;
        }
    }
    return false;
}

// Looks at the whole script whatever the frame, so a caller can know before the run whether a pad
// will appear.
bool InputScript::UsesPad() const {
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::PadPlug) {
            return true;
        }
    }
    return false;
}

// The latest plug or unplug line that has begun decides, by the same rule as the cursor in
// StateAt. Before the first one the pad is unplugged.
bool InputScript::PadPluggedAt(int frame) const {
    bool plugged = false;
    int from = 0;
    for (const Line& line : lines) {
        bool change = line.kind == Line::Kind::PadPlug || line.kind == Line::Kind::PadUnplug;
        if (change && line.first <= frame && line.first >= from) {
            from = line.first;
            plugged = line.kind == Line::Kind::PadPlug;
        }
    }
    return plugged;
}

// Does not look at whether the pad is plugged in; that is PadPluggedAt's answer. Buttons from
// several lines add up, while for the same axis the line further down the file wins.
void InputScript::PadAt(int frame, GamepadState& out) const {
    out = GamepadState{};
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::PadButton && InFrames(line, frame)) {
            out.buttons[line.vk] = true;
        }
        if (line.kind == Line::Kind::PadAxis && InFrames(line, frame)) {
            out.axes[line.vk] = static_cast<short>(line.x);
        }
    }
}
