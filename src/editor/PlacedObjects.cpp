/*
 * Keeps three things in step: the objects in the world, the list that pairs each with its kind,
 * and the record of where object lines and skipped lines stand in the file. The nth entry of
 * placed belongs to the nth Object entry in lines, so a change to one needs the same change to the
 * other. Loading, undo and redo share Restore, which starts from an empty world.
 */
#include "editor/PlacedObjects.h"

#include <algorithm>

#include "app/GameContext.h"
#include "stage/StageFolder.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"

void PlacedObjects::Load(std::int32_t area, std::ostream& messages) {
    std::string path = StageFolder::ReadPath(StageFile::ObjectsPath(area));
    Restore(StageFile::ReadObjects(path, messages, ObjectFactory::Knows));
}

StageFile::ObjectRecords PlacedObjects::Records() const {
    StageFile::ObjectRecords records;
    records.lines = lines;
    // The matrix is read from the live object, so moves made since it was placed are included.
    for (const Placed& entry : placed) records.objects.push_back({entry.kind, entry.object->world});
    return records;
}

void PlacedObjects::Restore(const StageFile::ObjectRecords& records) {
    // The pointers in placed are of no use after this, so the list is emptied before new objects
    // are added.
    GameContext::Instance().objects->ClearAll();
    placed.clear();
    lines = {};
    Place(records);
}

// The objects in file order, each line's place kept.
void PlacedObjects::Place(const StageFile::ObjectRecords& records) {
    using StageFile::LineKind;
    StageFile::InFileOrder(records.lines, StageFile::CountsOf(records), {LineKind::Object},
                           [&](LineKind kind, std::size_t i) {
                               // The index counts within its own kind: kept lines and objects are
                               // numbered separately.
                               if (kind == LineKind::Kept) {
                                   lines.Keep(records.lines.kept[i]);
                               } else {
                                   const StageFile::ObjectRecord& record = records.objects[i];
                                   Add(ObjectFactory::CreateByName(record.world, record.kind), record.kind);
                               }
                           });
}

void PlacedObjects::Add(ObjectBase* object, std::string kind) {
    // Null adds neither an object nor a line, which keeps the two counts equal.
    if (object == nullptr) return;
    placed.push_back({object, std::move(kind)});
    lines.kinds.push_back(StageFile::LineKind::Object);
}

ObjectBase* PlacedObjects::Create(std::uint32_t id, const D3DXMATRIX& placement) {
    ObjectBase* object = ObjectFactory::CreateById(id, placement);
    Add(object, std::string(ObjectFactory::NameOf(id)));
    return object;
}

void PlacedObjects::Remove(ObjectBase* object) {
    // This counts objects alone, not skipped lines, which is why the kind is passed along with it
    // below.
    int index = IndexOf(object);
    if (index < 0) return;
    GameContext::Instance().objects->Kill(object);
    placed.erase(placed.begin() + index);
    lines.Remove(StageFile::LineKind::Object, static_cast<std::size_t>(index));
}

void PlacedObjects::Clear() {
    GameContext::Instance().objects->ClearAll();
    placed.clear();
    lines.RemoveAll(StageFile::LineKind::Object);
}

int PlacedObjects::IndexOf(const ObjectBase* object) const {
    auto found = std::find_if(placed.begin(), placed.end(), [&](const Placed& entry) { return entry.object == object; });
    return found == placed.end() ? -1 : static_cast<int>(found - placed.begin());
}

ObjectBase* PlacedObjects::At(int index) const {
    // The -1 that IndexOf returns is accepted and gives null.
    return index >= 0 && index < Count() ? placed[index].object : nullptr;
}
