#pragma once
// Scripted input: which keys are down, where the cursor is, and which wheel and close
// messages arrive, frame by frame. Frames are numbered from 1.
#include <string>
#include <vector>

#include "platform/GamepadKeys.h"

struct InputFrame {
    unsigned char keys[256];  // 0x80 when down, indexed by virtual-key code (buttons too)
    int mouseX;
    int mouseY;
};

class InputScript {
public:
    struct Line {
        enum class Kind { Hold, Mouse, Wheel, Close, FocusLost, Resize, PadPlug, PadUnplug, PadButton, PadAxis };
        Kind kind;
        int first;
        int last;
        int vk;  // or the pad's button or axis
        int x;
        int y;
    };

    // False with a message naming the line when the text is not a valid script.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    void StateAt(int frame, InputFrame& out) const;
    std::vector<int> WheelAt(int frame) const;
    bool CloseAt(int frame) const;
    // The window loses the keyboard's focus ("N focus lost").
    bool FocusLostAt(int frame) const;
    // The window is made width x height ("N resize W H").
    bool ResizeAt(int frame, int& width, int& height) const;
    // "use pause": Escape in play opens the pause, as for a player; without it a script's
    // Escape leaves the play at once. "use bindings": the script's keys go through the
    // player's key bindings, as a keyboard's do; without it they are the game's own keys.
    bool AsksForPause() const { return asksForPause; }
    bool AsksForBindings() const { return asksForBindings; }
    // The script's gamepad: whether it plays one, whether it is plugged in at a frame
    // (from a "pad plug" line until a "pad unplug" line), and what it holds then.
    bool UsesPad() const;
    bool PadPluggedAt(int frame) const;
    void PadAt(int frame, GamepadState& out) const;

private:
    bool Has(Line::Kind kind, int frame) const;

    std::vector<Line> lines;
    bool asksForPause = false;
    bool asksForBindings = false;
};
