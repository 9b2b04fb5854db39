#pragma once
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/D3DXMath.h"
#include "stage/AreaChanger.h"
#include "stage/Entrance.h"
#include "stage/StageFile.h"
#include "stage/StageGround.h"
#include "stage/StageSky.h"
#include "stage/Weather.h"

// The current area besides its world objects: ground, collision ground, sky, area changers and
// entrances. It loads an area from its two files and switches to another one.
class Stage {
public:
    // A play begins in area 0 at entrance 0.
    void Start();
    // Areas 0 to 2 bring their own ground; higher ones keep the last. Existing changers and
    // entrances stay; the caller clears them when it needs to. What is wrong with a file goes
    // to messages.
    void LoadArea(std::int32_t area, std::ostream& messages = std::cerr);
    void LoadObjects(std::int32_t area);
    // The current area's file again, without touching the ground (the editors).
    void ReloadArea(std::ostream& messages = std::cerr);
    void LoadGround(std::int32_t number);
    // The sky and its weather; the weather's light is set on the device at once.
    void LoadSky(std::int32_t number);
    // Every changer and entrance, and what the area file held besides.
    void ClearAreaObjects();
    // Every changer and entrance; the sky and the lines the reader skipped stay (the editor).
    void ClearMarkers();

    // Whether the player touches a changer; the first one touched is held as the pending change.
    bool CheckChangers();
    // Leaves for the pending destination: every object of the old area is deleted.
    void ChangeArea();

    void AddChanger(const D3DXMATRIX& placement, std::int32_t destinationArea, std::int32_t destinationEntrance);
    void AddEntrance(const D3DXMATRIX& placement, std::int32_t id);
    void AddDefaultEntrance();
    void AddDefaultChanger();
    // Nothing happens for one that is not in the list.
    void RemoveChanger(const AreaChanger* changer);
    void RemoveEntrance(const Entrance* entrance);
    void DrawAreaObjects() const;

    // What a save of the area file writes now: the lines where the file had them, the sky,
    // changers and entrances as they are, new ones at the end.
    StageFile::AreaRecords AreaFile() const;
    // The area's sky, changers and entrances as records describe them (the editor's undo).
    void RestoreArea(const StageFile::AreaRecords& records);
    // The editor's save of the area file to path; false, with a message to messages, when the
    // file was kept as it was.
    bool SaveArea(const std::string& path, std::ostream& messages) const;

    std::int32_t CurrentArea() const { return currentArea; }
    std::int32_t CurrentEntrance() const { return entranceId; }
    // The entrance the boy came in at: the last listed with the current id, or null.
    const Entrance* ArrivalEntrance() const;

    std::vector<std::unique_ptr<AreaChanger>> changers;
    std::vector<std::unique_ptr<Entrance>> entrances;
    StageGround ground;
    StageSky sky;
    bool changePending = false;
    std::int32_t nextArea = 0;
    std::int32_t nextEntrance = 0;
    std::int32_t entranceId = 0;
    std::int32_t currentArea = 0;
    // The sky the area shows and the editors save.
    std::int32_t skyNumber = 0;
    // What that sky brings: its fog, rain and light.
    Weather weather;
    // The order of the area file's lines, kept up to date as changers and entrances come and go.
    StageFile::FileLines areaLines;

private:
    void ReadAreaFile(std::int32_t area, std::ostream& messages);
    void AddArea(const StageFile::AreaRecords& records);
};
