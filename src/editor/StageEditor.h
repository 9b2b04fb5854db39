#pragma once
// The stage editor: edits the area itself (its changers and entrances, its sky, which area is
// loaded) and saves the area file.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "editor/EditHistory.h"
#include "editor/EditRequest.h"
#include "editor/EditorSave.h"
#include "stage/StageFile.h"

class AreaChanger;
class EditReport;
class Entrance;
class PlacementKeys;

class StageEditor {
public:
    StageEditor(EditReport& report, PlacementKeys& placement);

    // The area's ground and file in place of what is there: nothing selected, nothing to undo.
    void Load(std::int32_t area, std::ostream& messages);
    // The area file again, the ground as it is.
    void Reload(std::ostream& messages);
    EditRequest Update();
    // The text below the mode's name.
    std::string Text() const;
    // The keys, for the help on screen.
    static std::string Help();
    // Writes the area file and says how it went; false when it was not written.
    bool SaveArea();
    void Undo();
    void Redo();
    bool Unsaved() const;
    // The held changer's or entrance's outline in the world, when there is one.
    void DrawSelection() const;

    const EditorSave& LastSave() const { return save; }
    const EditHistory<StageFile::AreaRecords>& History() const { return history; }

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
    // The area Z or X asks for in the ground type.
    std::optional<std::int32_t> ChosenArea() const;
    void EditHeld();
    void Drop();
    // Where a new changer or entrance goes: on the ground where the eye looks.
    D3DXMATRIX NewPlacement(float height, float size) const;
    void Restore(const StageFile::AreaRecords& records);

    EditReport& report;
    PlacementKeys& placement;
    EditHistory<StageFile::AreaRecords> history;
    EditorSave save;
};
