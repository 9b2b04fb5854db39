#pragma once
// What the player has chosen, as the settings file keeps it: a readable key = value text. Each
// setting is one line of the table in Settings.cpp, which both reads and writes it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/KeyBindings.h"

struct Settings {
    std::optional<bool> fullScreen;  // unset until the question at start has been answered
    int windowWidth = 0;             // 0: the largest size that fits the screen, up to 1280 x 720
    int windowHeight = 0;
    int musicVolume = 100;             // percent
    int effectsVolume = 100;           // percent
    std::optional<float> renderScale;  // unset: the game chooses
    bool invertTurn = false;
    bool invertPitch = false;
    bool cameraRelativeSteering = false;
    bool hints = true;
    std::string language = "auto";  // "auto" (the system's), "en" or "ja"
    KeyBindings keys;
    // Lines of keys this game does not know (a newer one wrote them): kept as they were.
    std::vector<std::pair<std::string, std::string>> unknown;

    // The whole file.
    std::string Text() const;
    // Takes each good line of a settings file; each bad one keeps its setting's default and is
    // named in problems ("line 3: ...").
    void Parse(std::string_view text, std::vector<std::string>& problems);
    bool operator==(const Settings&) const = default;
};
