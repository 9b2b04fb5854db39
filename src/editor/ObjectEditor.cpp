/*
 * Runs the object editor one frame at a time: Update reads the pressed keys, changes the selection
 * or the placed objects, then moves either the held object or the camera. The records of the
 * placed objects are copied before and after those steps, and the undo history is given both
 * copies. The selection is a raw pointer with its group and index kept beside it, so it has to be
 * dropped when the object behind it goes. While locked is set, selected must not be null, because
 * Update uses its matrix without a check.
 */
#include "editor/ObjectEditor.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "editor/EditGround.h"
#include "editor/EditKeys.h"
#include "editor/EditReport.h"
#include "editor/EditScreen.h"
#include "editor/PlacementKeys.h"
#include "editor/SaveWarnings.h"
#include "stage/SaveFile.h"
#include "stage/StageFile.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"

namespace {

// Everything the editor can place, in the order the 3 and 4 keys go through them, with where a
// new one stands above the ground and its size, as the stage's own have them.
struct EditorKind {
    std::uint32_t id;
    float height;
    float size;
};
// Each id carries one of the bits in groups, which is how Select finds its group: 0x80800002
// contains 0x800000, so the rain-man is a chara.
constexpr EditorKind kEditorKinds[] = {
    {0x800004, 30, 1},     // cloud
    {0x800008, 45, 1},     // unmoving cloud
    {0x80800002, 9, 1},    // rain-man
    {0x80800010, 12, 1},   // flying insect
    {0x80400001, 0, 1},    // house
    {0x80400002, 0, 1},    // resting place
    {0x80400004, 0, 1},    // goal
    {0x81000001, 6, 3},    // sun ball
    {0x81000002, 0, 1},    // Skylid
};

// Indexed by groupIndex, so the order must follow that of groups.
const char* const kGroupNames[] = {"chara", "obstacle", "item"};

const EditorKind& KindOf(std::uint32_t id) {
    // The id must be in the table, as the search result is dereferenced without a check. createIds
    // is filled from the same table.
    return *std::find_if(std::begin(kEditorKinds), std::end(kEditorKinds), [&](const EditorKind& k) { return k.id == id; });
}

}  // namespace

std::vector<std::uint32_t> ObjectEditor::CreatableIds() {
    std::vector<std::uint32_t> ids;
    for (const EditorKind& kind : kEditorKinds) {
        // A kind without a name is left out: the name is also what a placed object is recorded
        // under.
        if (!ObjectFactory::NameOf(kind.id).empty()) ids.push_back(kind.id);
    }
    return ids;
}

ObjectEditor::ObjectEditor(EditReport& report, PlacementKeys& placement)
    : createIds(CreatableIds()), report(report), placement(placement) {}

void ObjectEditor::Load(std::int32_t area, std::ostream& messages) {
    Forget();
    placed.Load(area, messages);
    // Comes after the load, so that the records just read are what the history starts from.
    history.Reset(placed.Records());
}

EditRequest ObjectEditor::Update() {
    GameContext& context = GameContext::Instance();
    const KeyInput& keys = KeyInput::Instance();
    // Taken before any key acts, so that Track can compare the state on both sides of the whole
    // frame.
    StageFile::ObjectRecords before = placed.Records();
    if (keys.IsPressed('M')) {
        report.Clear();
        SaveObjects();
    }
    StepKind();
    if (keys.IsPressed(VK_SPACE)) Create();
    // Has to run before the list below is fetched, since it may change groupIndex.
    StepGroup();

    const ObjectManager::ObjectList& list = context.GroupFor(groups[groupIndex]);
    // The lock is left alone here: browsing while an object is held passes the hold to the one
    // stepped to.
    if (!list.empty() && EditKeys::EitherPressed('V', 'B')) {
        selectedIndex = EditKeys::Step(selectedIndex, static_cast<int>(list.size()), 'V', 'B', false);
        selected = list[selectedIndex];
    }
    // With nothing selected, C leaves locked false.
    if (keys.IsPressed('C')) locked = selected != nullptr && !locked;
    if (keys.IsPressed('0') && selected != nullptr) {
        // Remove needs the pointer, so the selection is dropped after it.
        placed.Remove(selected);
        Deselect();
    }
    if (keys.IsPressed('P')) {
        placed.Clear();
        Deselect();
    }

    // The movement keys go to one of the two: the held object, or the camera when nothing is held.
    if (locked) {
        placement.Apply(selected->world,
                        PlacementKeys::Move | PlacementKeys::Turn | PlacementKeys::Scale | PlacementKeys::Tilt);
        selected->PlacedByHand();
    } else {
        context.camera->UpdateFreeFly();
    }
    context.camera->ApplyView();
    history.Track(before, placed.Records(), EditKeys::Holding());
    // The reload is only requested through the return value; nothing is read again here.
    if (keys.IsPressed('L')) return {EditRequest::Reload, 'L'};
    return {};
}

void ObjectEditor::StepKind() {
    if (!createIds.empty()) createIndex = EditKeys::Step(createIndex, static_cast<int>(createIds.size()), '3', '4', true);
}

// On the ground where the eye looks, at the height and size of the stage's own of its kind,
// unturned; held at once.
void ObjectEditor::Create() {
    if (createIds.empty()) return;
    const EditorKind& kind = KindOf(createIds[createIndex]);
    D3DXVECTOR3 at = EditGround::AimPoint(*GameContext::Instance().camera);
    // If no object could be made, the selection and the lock stay as they were.
    if (ObjectBase* object = placed.Create(kind.id, EditGround::PlacementAt(at, kind.height, kind.size))) {
        Select(object);
        locked = true;
    }
}

void ObjectEditor::Select(ObjectBase* object) {
    for (int group = 0; group < static_cast<int>(std::size(groups)); ++group) {
        // 0x80400004 misses 0x800000 but matches 0x400000, so it is looked for in the second
        // group. An object that its group's list does not hold leaves the selection unchanged.
        if (!(object->id & groups[group])) continue;
        const ObjectManager::ObjectList& list = GameContext::Instance().GroupFor(groups[group]);
        auto found = std::find(list.begin(), list.end(), object);
        if (found == list.end()) return;
        groupIndex = group;
        selectedIndex = static_cast<int>(found - list.begin());
        selected = object;
        return;
    }
}

void ObjectEditor::StepGroup() {
    if (!EditKeys::EitherPressed('1', '2')) return;
    groupIndex = EditKeys::Step(groupIndex, static_cast<int>(std::size(groups)), '1', '2', true);
    // The lock belonged to the object of the old group.
    locked = false;
    const ObjectManager::ObjectList& list = GameContext::Instance().GroupFor(groups[groupIndex]);
    selectedIndex = 0;
    // The first object of the new group is selected but not held.
    selected = list.empty() ? nullptr : list.front();
}

void ObjectEditor::Deselect() {
    selected = nullptr;
    locked = false;
}

void ObjectEditor::Forget() {
    Deselect();
    groupIndex = 0;
    selectedIndex = 0;
    createIndex = 0;
}

void ObjectEditor::Undo() {
    StageFile::ObjectRecords records = placed.Records();
    // The present records go in, and the ones to restore come back in the same variable. On false
    // the world is left alone.
    if (history.Undo(records)) Restore(records);
}

void ObjectEditor::Redo() {
    StageFile::ObjectRecords records = placed.Records();
    if (history.Redo(records)) Restore(records);
}

void ObjectEditor::Restore(const StageFile::ObjectRecords& records) {
    // The objects are about to be destroyed and made again, so the selection is remembered by its
    // place in the file and not by its pointer. With nothing selected the index is -1, At gives
    // null and nothing is selected afterwards.
    int index = placed.IndexOf(selected);
    bool wasLocked = locked;
    Deselect();
    placed.Restore(records);
    if (ObjectBase* object = placed.At(index)) {
        Select(object);
        locked = wasLocked;
    }
}

bool ObjectEditor::SaveObjects() {
    const Stage& stage = *GameContext::Instance().stage;
    // One copy serves the file, the history's saved state and the warnings, so that the three
    // agree.
    StageFile::ObjectRecords records = placed.Records();
    bool saved = save.Save(StageFile::ObjectsPath(stage.CurrentArea()), [&](const std::string& file, std::ostream& messages) {
        return SaveFile(file, StageFile::FormatObjects(records), messages);
    });
    report.Add(save.Line(), !saved);
    // After a failed save the history is not told, so the edits are not marked as saved.
    if (!saved) return false;
    history.Saved(records);
    for (const std::string& warning : SaveWarnings::ForObjects(records)) report.Warn(warning);
    return true;
}

void ObjectEditor::DrawSelection() const {
    if (selected != nullptr) EditScreen::Outline(selected->world, std::max(selected->radius, 1.0f));
}

std::string ObjectEditor::Text() const {
    std::ostringstream text;
    text << "selectType:" << kGroupNames[groupIndex] << "\n\n" << (locked ? "objectLock" : "objectUnLock");
    if (selected != nullptr) {
        const D3DXMATRIX& w = selected->world;
        text << "\n\nselectNum:" << selectedIndex << "\n"
             << "X:" << w._41 << "\nY:" << w._42 << "\nZ:" << w._43 << "\n"
             << PlacementKeys::Describe(&w);
    } else {
        // The blank lines stand in for the X, Y and Z lines, and Describe adds its own three, so
        // CreateType stays at the same height on screen.
        text << "\n\nselectNum:" << "null" << "\n\n\n\n" << PlacementKeys::Describe(nullptr);
    }
    std::string_view kind = createIds.empty() ? "none" : ObjectFactory::NameOf(createIds[createIndex]);
    text << "\nCreateType:" << kind << "\n";
    return text.str();
}

std::string ObjectEditor::Help() {
    return "1 / 2\tgroup: characters, obstacles, items\n"
           "V / B\tprevious / next object of the group\n"
           "C\thold the selected object, or let go\n"
           "3 / 4\tthe kind Space places\n"
           "Space\tplace one where you look, held\n"
           "Left / Right\tturn what is held\n"
           "Up / Down\ttilt what is held\n"
           "Z / X\tsmaller / larger\n"
           "0\tdelete the selected object\n"
           "P\tdelete every object\n"
           "L\tread the objects file again\n"
           "M\tsave the objects file\n"
           "F\tthe stage editor\n";
}
