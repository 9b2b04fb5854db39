#pragma once
// The object editor: places, selects, moves, turns, scales and deletes the world objects of the
// area, and saves them to its objects file.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditorSave.h"

class ObjectBase;

class ObjectEditor {
public:
    ObjectEditor();

    void Update();
    // The text below the mode's name, with the last save's line.
    std::string Text() const;
    // M pressed: writes the area's objects file.
    void SaveObjects();
    // Leaving for the stage editor: no selection, first group, first kind.
    void Forget();

    const EditorSave& LastSave() const { return save; }

    // The kinds Space creates, in the editor's order: those the object factory knows.
    static std::vector<std::uint32_t> CreatableIds();
    static constexpr std::uint32_t groups[3] = {0x800000, 0x400000, 0x1000000};

    int createIndex = 0;
    std::vector<std::uint32_t> createIds;
    int groupIndex = 0;
    ObjectBase* selected = nullptr;
    int selectedIndex = 0;
    bool locked = false;

private:
    void StepKind();
    void Create() const;
    void StepGroup();
    void Deselect();

    EditorSave save;
};
