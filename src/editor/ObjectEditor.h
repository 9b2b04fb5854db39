#pragma once
// The object editor: places, selects, moves, turns, scales and deletes the world objects of the
// area, and saves them to its objects file.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/EditRequest.h"
#include "editor/EditorSave.h"
#include "editor/PlacedObjects.h"

class EditReport;
class ObjectBase;
class PlacementKeys;

class ObjectEditor {
public:
    ObjectEditor(EditReport& report, PlacementKeys& placement);

    // Empties the world and reads the area's objects file: nothing selected, nothing to undo.
    void Load(std::int32_t area, std::ostream& messages);
    EditRequest Update();
    // The text below the mode's name.
    std::string Text() const;
    // The keys, for the help on screen.
    static std::string Help();
    // Writes the area's objects file and says how it went; false when it was not written.
    bool SaveObjects();
    // Leaving for the stage editor: no selection, first group, first kind.
    void Forget();
    void Undo();
    void Redo();
    bool Unsaved() const { return history.Unsaved(placed.Records()); }
    // The held object's outline in the world, when there is one.
    void DrawSelection() const;

    const EditorSave& LastSave() const { return save; }
    const EditHistory<StageFile::ObjectRecords>& History() const { return history; }
    const PlacedObjects& Placed() const { return placed; }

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
    void Create();
    void StepGroup();
    void Deselect();
    // Holds object, in its group: the browsing keys go on from it.
    void Select(ObjectBase* object);
    // Undo or redo: the world as records say, with the same place of the file selected.
    void Restore(const StageFile::ObjectRecords& records);

    EditReport& report;
    PlacementKeys& placement;
    PlacedObjects placed;
    EditHistory<StageFile::ObjectRecords> history;
    EditorSave save;
};
