#pragma once
// The key the player has chosen for each action of the play. The play reads every action by its
// usual key (Space jumps); the bindings become the key map under which the chosen key reads as
// the usual one. Enter and Escape stay as they are: every screen and box answers to them.
#include <array>
#include <string>

#include "platform/Win32.h"

enum class PlayAction {
    WalkForward,
    WalkBack,
    WalkLeft,
    WalkRight,
    Jump,
    Swing,
    Skylid,
    CameraUp,
    CameraDown,
    CameraLeft,
    CameraRight,
};

class KeyBindings {
public:
    static constexpr int kActions = static_cast<int>(PlayAction::CameraRight) + 1;

    // Each action on its usual key.
    KeyBindings();

    // The virtual-key code the player has bound to the action.
    int KeyFor(PlayAction action) const { return keys[static_cast<int>(action)]; }
    // Puts the action on key. An action that had the key takes the action's old key instead,
    // so that no key does two things. False, changing nothing, for a key that cannot be bound.
    bool Bind(PlayAction action, int vk);
    // The key map for InputSource: the usual key of each action reads as the key bound to it.
    void FillKeyMap(BYTE map[256]) const;
    bool operator==(const KeyBindings&) const = default;

    static int UsualKey(PlayAction action);
    // Keys a player may choose: named keyboard keys, not Enter, Escape, the mouse or a pad.
    static bool CanBind(int vk);
    // The action's name in the settings file ("jump" for key_jump).
    static const char* SettingName(PlayAction action);
    // The action's name on screen, in English (translated where it is shown).
    static const char* Title(PlayAction action);

private:
    std::array<int, kActions> keys;
};

// What the screens call a key: the label it bears in the keyboard's layout, else its name.
std::string KeyDisplayName(int vk);
