#pragma once
// The stage editor: edits the area itself (its changers and entrances, its sky, which area is
// loaded) and saves the area file.
#include <cstdint>
#include <string>

#include "editor/EditorSave.h"

class AreaChanger;
class Entrance;

class StageEditor {
public:
    void Update();
    // The text below the mode's name, with the last save's line.
    std::string Text() const;
    // M pressed: writes the area file.
    void SaveArea();

    const EditorSave& LastSave() const { return save; }

    // The edit types in the order 1 and 2 go through them.
    enum Type : std::int32_t { ChangerType = 1, EntranceType = 2, SkyType = 3, GroundType = 4 };
    static constexpr std::int32_t types[4] = {ChangerType, EntranceType, SkyType, GroundType};

    Entrance* selectedEntrance = nullptr;
    AreaChanger* selectedChanger = nullptr;
    int selectedIndex = 0;
    bool held = false;
    int typeIndex = 0;

private:
    void EditSky() const;
    void SwitchArea();
    void EditHeld();
    void Drop();

    EditorSave save;
};
