/*
 * Loads an area, keeps its sky, changers and entrances, and turns them back into records for
 * saving and undo. Loading appends, so whoever wants a fresh area clears the old one first. The
 * lists and areaLines run in step: the nth changer line stands for the nth changer, and the same
 * holds for entrances, so both must change together. CheckChangers only notes where a touched
 * changer leads; ChangeArea does the switch in a separate call.
 */
#include "stage/Stage.h"

#include <algorithm>
#include <iostream>
#include <ostream>
#include <string>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "stage/SaveFile.h"
#include "stage/StageFile.h"
#include "stage/StageFolder.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace {

std::shared_ptr<Velokit::CMesh>& CachedMesh(const std::string& prefix, std::int32_t number) {
    return Velokit::ResourceCache::Instance().GetMesh(prefix + std::to_string(number) + ".x");
}

// Deletes the entry nearest the end that holds item, and its line.
template <typename T>
void RemoveFromBack(std::vector<std::unique_ptr<T>>& list, const T* item, StageFile::FileLines& lines,
                    StageFile::LineKind kind) {
    auto found = std::find_if(list.rbegin(), list.rend(), [&](const std::unique_ptr<T>& p) { return p.get() == item; });
    if (found == list.rend()) return;
    // The base of a reverse iterator lies one behind its element, so it is moved on by one first.
    // For the item at index 2 of 4, base alone would give 3 and this gives 2. The index has to be
    // taken before the erase.
    auto at = std::next(found).base();
    lines.Remove(kind, static_cast<std::size_t>(at - list.begin()));
    list.erase(at);
}

// The editor's markers, with the fixed-function pipeline and the editor's render states.
void DrawMarker(const std::weak_ptr<Velokit::CMesh>& mesh, const D3DXMATRIX& world) {
    std::shared_ptr<Velokit::CMesh> held = mesh.lock();
    if (held == nullptr) return;
    GraphicsDevice::Instance().Device()->SetTransform(D3DTS_WORLD, &world);
    held->Draw();
}

}  // namespace

void Stage::Start() {
    changePending = false;
    currentArea = nextArea = entranceId = nextEntrance = 0;
    LoadArea(0);
    LoadObjects(0);
}

void Stage::LoadArea(std::int32_t area, std::ostream& messages) {
    // The cast turns a negative area into a huge number, so one comparison shuts out both ends: -1
    // becomes 4294967295 and keeps the last ground.
    if (static_cast<std::uint32_t>(area) <= 2) LoadGround(area);
    ReadAreaFile(area, messages);
    changePending = false;
}

void Stage::ReadAreaFile(std::int32_t area, std::ostream& messages) {
    AddArea(StageFile::ReadArea(StageFolder::ReadPath(StageFile::AreaPath(area)), messages));
}

// Records are applied in file order; their lines join those of the area so far.
void Stage::AddArea(const StageFile::AreaRecords& records) {
    using StageFile::LineKind;
    // Here i counts within its kind, not over the whole file. AddChanger and AddEntrance note
    // their own line, so only the other kinds are put into areaLines here; doing it for all would
    // count the markers twice.
    auto add = [&](LineKind kind, std::size_t i) {
        if (kind == LineKind::Changer) {
            const StageFile::ChangerRecord& changer = records.changers[i];
            AddChanger(changer.world, changer.destinationArea, changer.destinationEntrance);
        } else if (kind == LineKind::Entrance) {
            AddEntrance(records.entrances[i].world, records.entrances[i].id);
        } else if (kind == LineKind::Kept) {
            areaLines.Keep(records.lines.kept[i]);
        } else {
            areaLines.kinds.push_back(kind);
        }
    };
    StageFile::InFileOrder(records.lines, StageFile::CountsOf(records), {LineKind::Changer, LineKind::Entrance}, add);
    // The last sky line is the one that stays, even one that no line of the order names.
    if (!records.skies.empty()) LoadSky(records.skies.back());
}

void Stage::LoadObjects(std::int32_t area) {
    StageFile::ObjectRecords records = StageFile::ReadObjects(StageFolder::ReadPath(StageFile::ObjectsPath(area)),
                                                              std::cerr, ObjectFactory::Knows);
    for (const StageFile::ObjectRecord& object : records.objects) ObjectFactory::CreateByName(object.world, object.kind);
}

// Adds to what is there, as LoadArea does: without clearing first, every changer and entrance of
// the file would be listed twice. A change that was pending is dropped.
void Stage::ReloadArea(std::ostream& messages) {
    ReadAreaFile(currentArea, messages);
    changePending = false;
}

void Stage::LoadGround(std::int32_t number) {
    ground.mesh = CachedMesh("Resources/Mesh/Ground/Ground", number);
    ground.collisionMesh = CachedMesh("Resources/Mesh/Ground/CollisionGround", number);
}

void Stage::LoadSky(std::int32_t number) {
    skyNumber = number;
    sky.mesh = CachedMesh("Resources/Mesh/Sky/Sky", number);
    weather = StageFile::ReadWeather(StageFile::WeatherPath(number), std::cerr);
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    // Without a device the sky and its weather are still loaded; only the light is left unset.
    if (graphics.Device() == nullptr) return;
    graphics.SetDirectionalLight(weather.lightDirection, weather.lightDiffuse, weather.lightAmbient,
                                 weather.lightSpecular);
}

// The lines go with the lists, or the next area's changers would be matched with lines of the old
// one.
void Stage::ClearAreaObjects() {
    changers.clear();
    entrances.clear();
    areaLines = {};
}

void Stage::ClearMarkers() {
    changers.clear();
    entrances.clear();
    areaLines.RemoveAll(StageFile::LineKind::Changer);
    areaLines.RemoveAll(StageFile::LineKind::Entrance);
}

bool Stage::CheckChangers() {
    // A pending change is not overwritten by another changer, and true is returned just once for
    // it, although the player may go on touching the sphere.
    if (changePending) return false;
    ObjectBase* player = GameContext::Instance().FindObject(ObjectId::Player);
    if (player == nullptr) return false;
    D3DXVECTOR3 position = *player->GetPosition();
    for (const std::unique_ptr<AreaChanger>& changer : changers) {
        if (!SpheresOverlap(player->radius, position, changer->radius, changer->Position())) continue;
        // The destination is copied, since ChangeArea deletes the changer itself before it loads
        // the new area.
        nextArea = changer->destinationArea;
        nextEntrance = changer->destinationEntrance;
        changePending = true;
        return true;
    }
    return false;
}

// Needs a change noted by CheckChangers and an object manager in the game context. Both clearings
// come before the loading, which only adds: done later, they would delete the new area's markers
// and objects. entranceId is set here for ArrivalEntrance to look up among the new entrances.
void Stage::ChangeArea() {
    currentArea = nextArea;
    entranceId = nextEntrance;
    ClearAreaObjects();
    GameContext::Instance().objects->ClearAll();
    LoadArea(currentArea);
    LoadObjects(currentArea);
    changePending = false;
}

void Stage::AddChanger(const D3DXMATRIX& placement, std::int32_t destinationArea, std::int32_t destinationEntrance) {
    // The new changer goes to the end of its list and its line to the end of the order, which
    // keeps the two counts matched.
    changers.push_back(std::make_unique<AreaChanger>(placement, destinationArea, destinationEntrance));
    areaLines.kinds.push_back(StageFile::LineKind::Changer);
}

void Stage::AddEntrance(const D3DXMATRIX& placement, std::int32_t id) {
    entrances.push_back(std::make_unique<Entrance>(placement, id));
    areaLines.kinds.push_back(StageFile::LineKind::Entrance);
}

void Stage::AddDefaultEntrance() {
    entrances.push_back(std::make_unique<Entrance>());
    areaLines.kinds.push_back(StageFile::LineKind::Entrance);
}

void Stage::AddDefaultChanger() {
    changers.push_back(std::make_unique<AreaChanger>());
    areaLines.kinds.push_back(StageFile::LineKind::Changer);
}

void Stage::RemoveChanger(const AreaChanger* changer) {
    RemoveFromBack(changers, changer, areaLines, StageFile::LineKind::Changer);
}

void Stage::RemoveEntrance(const Entrance* entrance) {
    RemoveFromBack(entrances, entrance, areaLines, StageFile::LineKind::Entrance);
}

void Stage::DrawAreaObjects() const {
    for (const std::unique_ptr<AreaChanger>& changer : changers) DrawMarker(changer->mesh, changer->world);
    for (const std::unique_ptr<Entrance>& entrance : entrances) DrawMarker(entrance->mesh, entrance->world);
}

StageFile::AreaRecords Stage::AreaFile() const {
    StageFile::AreaRecords records;
    records.lines = areaLines;
    // Every sphere line of the file says the sky that is shown now; a file without one gets one.
    std::size_t skies = std::count(areaLines.kinds.begin(), areaLines.kinds.end(), StageFile::LineKind::Sky);
    // With sky 3, two sky lines give the records 3 and 3, and an order without one gives a single
    // 3 that no line names.
    records.skies.assign(std::max<std::size_t>(skies, 1), skyNumber);
    // Written in list order, because the lines find their changers and entrances by position.
    for (const std::unique_ptr<AreaChanger>& changer : changers) {
        records.changers.push_back({changer->world, changer->destinationArea, changer->destinationEntrance});
    }
    for (const std::unique_ptr<Entrance>& entrance : entrances) records.entrances.push_back({entrance->world, entrance->id});
    return records;
}

void Stage::RestoreArea(const StageFile::AreaRecords& records) {
    // AddArea appends, so the lists are emptied first. The markers are all built anew, and
    // pointers to earlier ones are no longer valid. The ground and the world objects are not
    // touched.
    ClearAreaObjects();
    AddArea(records);
}

bool Stage::SaveArea(const std::string& path, std::ostream& messages) const {
    return SaveFile(path, StageFile::FormatArea(AreaFile()), messages);
}

const Entrance* Stage::ArrivalEntrance() const {
    // Searched from the back, so the last of several equal ids wins: with ids 0, 1, 1 and
    // entranceId 1 it is the third. The pointer lasts until that entrance is removed or the list
    // is cleared.
    for (auto it = entrances.rbegin(); it != entrances.rend(); ++it) {
        if ((*it)->id == entranceId) return it->get();
    }
    return nullptr;
}
