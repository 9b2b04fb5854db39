#include "editor/StageEditor.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "editor/EditKeys.h"
#include "stage/StageFile.h"

namespace {

constexpr std::int32_t kLastArea = 2;
constexpr std::int32_t kLastSky = 3;

const char* const kTypeNames[] = {"AreaChanger", "Entrance", "SkySphere", "Ground"};

// V, B, C, 0 and Space on the changers or on the entrances.
template <typename Marker, typename Remove, typename Add>
void EditMarkers(std::vector<std::unique_ptr<Marker>>& list, Marker*& selection, int& index, bool& held,
                 Remove remove, Add add) {
    const KeyInput& keys = KeyInput::Instance();
    if (!list.empty() && EditKeys::EitherPressed('V', 'B')) {
        index = EditKeys::Step(index, static_cast<int>(list.size()), 'V', 'B', true);
        selection = list[index].get();
    }
    if (keys.IsPressed('C')) held = selection != nullptr && !held;
    if (keys.IsPressed('0') && selection != nullptr) {
        remove(selection);
        selection = nullptr;
        held = false;
    }
    if (keys.IsPressed(VK_SPACE)) add();
}

void WritePosition(std::ostream& text, const D3DXMATRIX& world) {
    text << "X:" << world._41 << "\nY:" << world._42 << "\nZ:" << world._43 << "\n";
}

}  // namespace

void StageEditor::Update() {
    GameContext& context = GameContext::Instance();
    Stage& stage = *context.stage;
    const KeyInput& keys = KeyInput::Instance();
    if (EditKeys::EitherPressed('1', '2')) {
        typeIndex = EditKeys::Step(typeIndex, static_cast<int>(std::size(types)), '1', '2', true);
        Drop();
    }
    switch (types[typeIndex]) {
    case ChangerType:
        EditMarkers(stage.changers, selectedChanger, selectedIndex, held,
                    [&](const AreaChanger* changer) { stage.RemoveChanger(changer); },
                    [&] { stage.changers.push_back(std::make_unique<AreaChanger>()); });
        break;
    case EntranceType:
        EditMarkers(stage.entrances, selectedEntrance, selectedIndex, held,
                    [&](const Entrance* entrance) { stage.RemoveEntrance(entrance); },
                    [&] { stage.AddDefaultEntrance(); });
        break;
    case GroundType:
        SwitchArea();
        break;
    case SkyType:
        EditSky();
        break;
    }
    if (keys.IsPressed('P')) {
        stage.ClearAreaObjects();
        Drop();
    }
    if (keys.IsPressed('L')) stage.ReloadArea();
    SaveArea();
    if (held) {
        EditHeld();
    } else {
        context.camera->UpdateFreeFly();
    }
    context.camera->ApplyView();
}

void StageEditor::Drop() {
    selectedChanger = nullptr;
    selectedEntrance = nullptr;
    held = false;
}

void StageEditor::SwitchArea() {
    const KeyInput& keys = KeyInput::Instance();
    GameContext& context = GameContext::Instance();
    Stage& stage = *context.stage;
    std::int32_t area = stage.CurrentArea();
    bool change = false;
    if (keys.IsPressed('Z') && area > 0) {
        area -= 1;
        change = true;
    }
    if (keys.IsPressed('X') && area + 1 <= kLastArea) {
        area += 1;
        change = true;
    }
    if (!change) return;
    Drop();
    selectedIndex = 0;
    typeIndex = 0;
    stage.currentArea = area;
    stage.ClearAreaObjects();
    context.objects->ClearAll();
    stage.LoadArea(area);
    stage.LoadObjects(area);
    stage.LoadGround(area);
}

// The sky the keys choose is the one shown and the one saved; it stays within the areas' skies.
void StageEditor::EditSky() const {
    const KeyInput& keys = KeyInput::Instance();
    Stage& stage = *GameContext::Instance().stage;
    if (keys.IsPressed('Z') && stage.skyNumber > 0) stage.LoadSky(std::min(stage.skyNumber - 1, kLastSky));
    if (keys.IsPressed('X') && stage.skyNumber < kLastSky) stage.LoadSky(std::max(stage.skyNumber + 1, 0));
}

void StageEditor::EditHeld() {
    if (selectedChanger != nullptr) {
        EditKeys::Apply(selectedChanger->world, EditKeys::Move | EditKeys::Turn | EditKeys::Scale);
        EditKeys::StepCount(selectedChanger->destinationEntrance, '3', '4');
        EditKeys::StepCount(selectedChanger->destinationArea, '5', '6');
    } else if (selectedEntrance != nullptr) {
        EditKeys::Apply(selectedEntrance->world, EditKeys::Move | EditKeys::Turn);
        EditKeys::StepCount(selectedEntrance->id, '3', '4');
    }
}

void StageEditor::SaveArea() {
    if (!KeyInput::Instance().IsPressed('M')) return;
    const Stage& stage = *GameContext::Instance().stage;
    save.Save(StageFile::AreaPath(stage.CurrentArea()),
              [&](const std::string& file, std::ostream& messages) { return stage.SaveArea(file, messages); });
}

std::string StageEditor::Text() const {
    const Stage& stage = *GameContext::Instance().stage;
    std::ostringstream text;
    text << "SelectType:" << kTypeNames[typeIndex] << "\n\n";
    text << "\n\nAreaNum:" << stage.CurrentArea() << "\n" << "SphereNum:" << stage.skyNumber << "\n" << "\n"
         << (held ? "ObjectHold\n" : "ObjectUnHold\n");
    if (types[typeIndex] == ChangerType) {
        if (selectedChanger != nullptr) {
            text << "\n\nSelectNum:" << selectedIndex << "\n";
            WritePosition(text, selectedChanger->world);
            text << "NextEntranceNum:" << selectedChanger->destinationEntrance << "\n"
                 << "NextAreaNum:" << selectedChanger->destinationArea << "\n";
        } else {
            text << "\n\nSelectNum:" << "Null" << "\n\n\n\n";
        }
    } else if (types[typeIndex] == EntranceType) {
        if (selectedEntrance != nullptr) {
            text << "\n\nSelectNum:" << selectedIndex << "\n";
            WritePosition(text, selectedEntrance->world);
            text << "EntranceNum:" << selectedEntrance->id << "\n";
        } else {
            text << "\n\nSelectNum:" << "Null" << "\n\n\n\n";
        }
    }
    return text.str();
}
