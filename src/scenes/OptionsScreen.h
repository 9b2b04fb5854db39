#pragma once
// The options screen, over the title or the pause: the player's settings, each changed at once
// (a volume is heard as it changes) and written to the settings file as he leaves the screen.
// A key is bound by choosing its action and pressing the new key. Each line is one entry of the
// table in OptionsScreen.cpp, so that a setting is added in one place.
#include <utility>
#include <vector>

#include "app/KeyBindings.h"
#include "scenes/MenuList.h"
#include "velokit/CTexture.h"

class OptionsScreen {
public:
    void Open();
    bool IsOpen() const { return open; }
    // One frame; Escape, a pad's B or Back closes the screen and keeps the settings.
    void Update();
    // Inside the open sprite batch, over whatever the screen behind drew.
    void Draw() const;

    enum class Item {
        Display,
        WindowSize,
        Quality,
        MusicVolume,
        EffectsVolume,
        CameraTurn,
        CameraPitch,
        Steering,
        Hints,
        Language,
        Key,
        DefaultKeys,
        Back,
    };
    struct Row {
        Item item;
        PlayAction action;  // for Item::Key
    };

private:
    // The lines from the settings as they are now, in the language in use.
    void Build();
    void Change(const Row& row, int step);
    void Take(const Row& row);
    void WaitForKey();
    void Close();
    static const char* Heading();
    static const char* Hint(bool waitingForKey);

    bool open = false;
    std::vector<Row> rows;
    MenuList list;
    Velokit::CTexture white;
    int waiting = -1;  // the line of the action whose new key is awaited
    std::vector<std::pair<int, int>> windowSizes;
};
