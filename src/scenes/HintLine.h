#pragma once
// The short line at the bottom of the screen that teaches a control the first time the play
// needs it: at the Skylid, on the first soaking, under the first low rain cloud, at the first
// rain-man and on the first glide. Each shows once in a play, above the life bar and the
// counter, and none shows when the player has turned hints off.
#include <array>
#include <string>

#include "scenes/UserInterfaceBase.h"

class PlayerBoy;

class HintLine : public UserInterfaceBase {
public:
    enum Hint { PickUp, Open, Swing, Guard, Glide, kHints, None = -1 };

    // Frames of the fade in and out, and how long a line stays at least and at most; done
    // with, it makes way for a waiting one once it has been up long enough to read.
    static constexpr int kFadeIn = 12;
    static constexpr int kFadeOut = 20;
    static constexpr int kLeast = 150;
    static constexpr int kMost = 420;
    static constexpr int kRead = 60;
    // The line's band: its bottom stays above the HUD's top (the counter's mark at 623).
    static constexpr int kTop = 572;
    static constexpr int kHeight = 44;

    // Notes the moments that come for hints not shown yet; the first waiting one is shown as
    // soon as the line is free.
    void Update() override;
    void Draw() override;
    // Puts the hint on the screen now and counts it as shown.
    void Show(Hint hint);

    Hint Current() const { return current; }
    bool Shown(Hint hint) const { return shown[hint]; }
    // The words of a hint in the player's language, with the keys he has bound in them.
    static std::string Text(Hint hint);
    // The state file's name of a hint.
    static const char* Name(Hint hint);

private:
    // Whether the moment of the hint has come.
    static bool Due(Hint hint, const PlayerBoy& boy);
    // The player has done what the hint teaches.
    static bool Done(Hint hint, const PlayerBoy& boy);
    int Alpha() const;

    std::array<bool, kHints> shown{};
    std::array<bool, kHints> waiting{};
    Hint current = None;
    std::string text;
    int age = 0;
    int ending = 0;  // frames since the line began to fade out; 0 while it has not
};
