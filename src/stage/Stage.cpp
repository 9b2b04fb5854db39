#include "stage/Stage.h"

#include <algorithm>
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

// Deletes the entry nearest the end that holds item.
template <typename T>
void RemoveFromBack(std::vector<std::unique_ptr<T>>& list, const T* item) {
    auto found = std::find_if(list.rbegin(), list.rend(), [&](const std::unique_ptr<T>& p) { return p.get() == item; });
    if (found != list.rend()) list.erase(std::next(found).base());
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

void Stage::LoadArea(std::int32_t area) {
    if (static_cast<std::uint32_t>(area) <= 2) LoadGround(area);
    ReadAreaFile(area);
    changePending = false;
}

void Stage::ReadAreaFile(std::int32_t area) {
    StageFile::AreaRecords records = StageFile::ReadArea(StageFolder::ReadPath(StageFile::AreaPath(area)));
    for (std::int32_t number : records.skies) LoadSky(number);
    for (const StageFile::ChangerRecord& changer : records.changers) {
        AddChanger(changer.world, changer.destinationArea, changer.destinationEntrance);
    }
    for (const StageFile::EntranceRecord& entrance : records.entrances) AddEntrance(entrance.world, entrance.id);
}

void Stage::LoadObjects(std::int32_t area) {
    for (const StageFile::ObjectRecord& object : StageFile::ReadObjects(StageFolder::ReadPath(StageFile::ObjectsPath(area)))) {
        ObjectFactory::CreateByName(object.world, object.kind);
    }
}

void Stage::ReloadArea() {
    ReadAreaFile(currentArea);
    changePending = false;
}

void Stage::ReloadObjects() {
    LoadObjects(currentArea);
}

void Stage::LoadGround(std::int32_t number) {
    ground.mesh = CachedMesh("Resources/Mesh/Ground/Ground", number);
    ground.collisionMesh = CachedMesh("Resources/Mesh/Ground/CollisionGround", number);
}

void Stage::LoadSky(std::int32_t number) {
    skyNumber = number;
    sky.mesh = CachedMesh("Resources/Mesh/Sky/Sky", number);
    weather = StageFile::ReadWeather(StageFile::WeatherPath(number));
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    if (graphics.Device() == nullptr) return;
    graphics.SetDirectionalLight(weather.lightDirection, weather.lightDiffuse, weather.lightAmbient,
                                 weather.lightSpecular);
}

void Stage::ClearAreaObjects() {
    changers.clear();
    entrances.clear();
}

bool Stage::CheckChangers() {
    if (changePending) return false;
    ObjectBase* player = GameContext::Instance().FindObject(ObjectId::Player);
    if (player == nullptr) return false;
    D3DXVECTOR3 position = *player->GetPosition();
    for (const std::unique_ptr<AreaChanger>& changer : changers) {
        if (!SpheresOverlap(player->radius, position, changer->radius, changer->Position())) continue;
        nextArea = changer->destinationArea;
        nextEntrance = changer->destinationEntrance;
        changePending = true;
        return true;
    }
    return false;
}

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
    changers.push_back(std::make_unique<AreaChanger>(placement, destinationArea, destinationEntrance));
}

void Stage::AddEntrance(const D3DXMATRIX& placement, std::int32_t id) {
    entrances.push_back(std::make_unique<Entrance>(placement, id));
}

void Stage::AddDefaultEntrance() {
    entrances.push_back(std::make_unique<Entrance>());
}

void Stage::RemoveChanger(const AreaChanger* changer) {
    RemoveFromBack(changers, changer);
}

void Stage::RemoveEntrance(const Entrance* entrance) {
    RemoveFromBack(entrances, entrance);
}

void Stage::DrawAreaObjects() const {
    for (const std::unique_ptr<AreaChanger>& changer : changers) DrawMarker(changer->mesh, changer->world);
    for (const std::unique_ptr<Entrance>& entrance : entrances) DrawMarker(entrance->mesh, entrance->world);
}

bool Stage::SaveArea(const std::string& path, std::ostream& messages) const {
    std::vector<StageFile::ChangerRecord> changerRecords;
    for (auto it = changers.rbegin(); it != changers.rend(); ++it) {
        changerRecords.push_back({(*it)->world, (*it)->destinationArea, (*it)->destinationEntrance});
    }
    std::vector<StageFile::EntranceRecord> entranceRecords;
    for (auto it = entrances.rbegin(); it != entrances.rend(); ++it) entranceRecords.push_back({(*it)->world, (*it)->id});
    return SaveFile(path, StageFile::FormatArea(skyNumber, changerRecords, entranceRecords), messages);
}

bool Stage::SaveObjects(const std::string& path, std::ostream& messages) const {
    std::vector<StageFile::ObjectRecord> records;
    const GameContext& context = GameContext::Instance();
    for (std::uint32_t group : {ObjectId::CharacterGroup, ObjectId::ObstacleGroup, ObjectId::ItemGroup}) {
        const ObjectManager::ObjectList& list = context.GroupFor(group);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            std::string_view kind = ObjectFactory::NameOf((*it)->id);
            if (!kind.empty()) records.push_back({std::string(kind), (*it)->world});
        }
    }
    return SaveFile(path, StageFile::FormatObjects(records), messages);
}

const Entrance* Stage::ArrivalEntrance() const {
    for (auto it = entrances.rbegin(); it != entrances.rend(); ++it) {
        if ((*it)->id == entranceId) return it->get();
    }
    return nullptr;
}
