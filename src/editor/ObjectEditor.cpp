#include "editor/ObjectEditor.h"

#include <ostream>
#include <sstream>

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "editor/EditKeys.h"
#include "stage/StageFile.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"

namespace {

// Everything the editor can place, in the order the 3 and 4 keys go through them.
constexpr std::uint32_t kEditorKinds[] = {
    0x800004,    // cloud
    0x800008,    // unmoving cloud
    0x80800002,  // rain-man
    0x80800010,  // flying insect
    0x80400001,  // house
    0x80400002,  // resting place
    0x80400004,  // goal
    0x81000001,  // sun ball
    0x81000002,  // Skylid
};

const char* const kGroupNames[] = {"chara", "obstacle", "item"};

}  // namespace

std::vector<std::uint32_t> ObjectEditor::CreatableIds() {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id : kEditorKinds) {
        if (!ObjectFactory::NameOf(id).empty()) ids.push_back(id);
    }
    return ids;
}

ObjectEditor::ObjectEditor() : createIds(CreatableIds()) {}

void ObjectEditor::Update() {
    GameContext& context = GameContext::Instance();
    const KeyInput& keys = KeyInput::Instance();
    if (keys.IsPressed('L')) context.stage->ReloadObjects();
    SaveObjects();
    StepKind();
    if (keys.IsPressed(VK_SPACE)) Create();
    StepGroup();

    const ObjectManager::ObjectList& list = context.GroupFor(groups[groupIndex]);
    if (!list.empty() && EditKeys::EitherPressed('V', 'B')) {
        selectedIndex = EditKeys::Step(selectedIndex, static_cast<int>(list.size()), 'V', 'B', false);
        selected = list[selectedIndex];
    }
    if (keys.IsPressed('C')) locked = selected != nullptr && !locked;
    if (keys.IsPressed('0') && selected != nullptr) {
        context.objects->Kill(selected);
        Deselect();
    }
    if (keys.IsPressed('P')) {
        context.objects->ClearAll();
        Deselect();
    }

    if (locked) {
        EditKeys::Apply(selected->world,
                        EditKeys::Move | EditKeys::Turn | EditKeys::Scale | EditKeys::Tilt);
        selected->PlacedByHand();
    } else {
        context.camera->UpdateFreeFly();
    }
    context.camera->ApplyView();
}

void ObjectEditor::StepKind() {
    if (!createIds.empty()) createIndex = EditKeys::Step(createIndex, static_cast<int>(createIds.size()), '3', '4', true);
}

// Unrotated and unscaled, 5 units ahead of the eye.
void ObjectEditor::Create() const {
    if (createIds.empty()) return;
    const Velokit::Camera& camera = *GameContext::Instance().camera;
    D3DXVECTOR3 at = camera.Position() + camera.Forward() * 5.0f;
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, at.x, at.y, at.z);
    ObjectFactory::CreateById(createIds[createIndex], placement);
}

void ObjectEditor::StepGroup() {
    if (!EditKeys::EitherPressed('1', '2')) return;
    groupIndex = EditKeys::Step(groupIndex, static_cast<int>(std::size(groups)), '1', '2', true);
    // The lock belonged to the object of the old group.
    locked = false;
    const ObjectManager::ObjectList& list = GameContext::Instance().GroupFor(groups[groupIndex]);
    selectedIndex = 0;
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

void ObjectEditor::SaveObjects() {
    if (!KeyInput::Instance().IsPressed('M')) return;
    const Stage& stage = *GameContext::Instance().stage;
    save.Save(StageFile::ObjectsPath(stage.CurrentArea()),
              [&](const std::string& file, std::ostream& messages) { return stage.SaveObjects(file, messages); });
}

std::string ObjectEditor::Text() const {
    std::ostringstream text;
    text << "selectType:" << kGroupNames[groupIndex] << "\n\n" << (locked ? "objectLock" : "objectUnLock");
    if (selected != nullptr) {
        const D3DXMATRIX& w = selected->world;
        text << "\n\nselectNum:" << selectedIndex << "\n"
             << "X:" << w._41 << "\nY:" << w._42 << "\nZ:" << w._43 << "\n";
    } else {
        text << "\n\nselectNum:" << "null" << "\n\n\n\n";
    }
    std::string_view kind = createIds.empty() ? "none" : ObjectFactory::NameOf(createIds[createIndex]);
    text << "\nCreateType:" << kind << "\n";
    return text.str();
}
