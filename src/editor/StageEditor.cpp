/*
 * Edits the area's changers, entrances and sky, and picks the area to work on, with typeIndex
 * deciding which of these the shared keys act on. The markers belong to the stage; the editor
 * holds raw pointers to the selected one, so a step that clears or rebuilds the stage's lists has
 * to drop those pointers or find them again. Update compares the area's records from before and
 * after the frame for the undo history. Switching area and reloading are returned as requests for
 * the caller to carry out.
 */
#include "editor/StageEditor.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "editor/EditGround.h"
#include "editor/EditKeys.h"
#include "editor/EditReport.h"
#include "editor/EditScreen.h"
#include "editor/PlacementKeys.h"
#include "editor/SaveWarnings.h"

namespace {

// The keys choose among areas 0 to 2 and skies 0 to 3.
constexpr std::int32_t kLastArea = 2;
constexpr std::int32_t kLastSky = 3;
// As the stage's own: a changer's trigger sphere is half its size across, and it floats a
// little above the path; the boy stands on an entrance.
constexpr float kChangerHeight = 6, kChangerSize = 20;
constexpr float kEntranceHeight = 2, kEntranceSize = 1;

// Indexed by typeIndex, as types is, so both need the same order.
const char* const kTypeNames[] = {"AreaChanger", "Entrance", "SkySphere", "Ground"};

// V, B, C, 0 and Space on the changers or on the entrances; a new one is selected and held.
template <typename Marker, typename Remove, typename Add>
void EditMarkers(std::vector<std::unique_ptr<Marker>>& list, Marker*& selection, int& index, bool& held,
                 Remove remove, Add add) {
    const KeyInput& keys = KeyInput::Instance();
    if (!list.empty() && EditKeys::EitherPressed('V', 'B')) {
        index = EditKeys::Step(index, static_cast<int>(list.size()), 'V', 'B', true);
        // The list owns the marker through a unique_ptr, so this pointer stays good when the
        // vector grows, until the marker itself is removed.
        selection = list[index].get();
    }
    // C can take hold only of a selected marker, which keeps held false when there is none.
    if (keys.IsPressed('C')) held = selection != nullptr && !held;
    if (keys.IsPressed('0') && selection != nullptr) {
        // The pointer is needed for the removal and must be cleared straight after it.
        remove(selection);
        selection = nullptr;
        held = false;
    }
    if (keys.IsPressed(VK_SPACE)) {
        // The callback must append to this same list, because the new marker is then taken from
        // its back.
        add();
        index = static_cast<int>(list.size()) - 1;
        selection = list.back().get();
        held = true;
    }
}

void WritePosition(std::ostream& text, const D3DXMATRIX& world) {
    text << "X:" << world._41 << "\nY:" << world._42 << "\nZ:" << world._43 << "\n";
}

// The index of item in list, or -1.
template <typename T>
int IndexIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    auto found = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<T>& p) { return p.get() == item; });
    // Null gives -1, so having no selection can be carried through as an index.
    return item != nullptr && found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
    // Takes the -1 of IndexIn, or an index past the end of a shorter list, and gives null.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

}  // namespace

StageEditor::StageEditor(EditReport& report, PlacementKeys& placement) : report(report), placement(placement) {}

void StageEditor::Load(std::int32_t area, std::ostream& messages) {
    Stage& stage = *GameContext::Instance().stage;
    // The selected markers are about to be destroyed, so the pointers to them go first.
    Drop();
    selectedIndex = 0;
    typeIndex = 0;
    stage.currentArea = area;
    stage.ClearAreaObjects();
    stage.LoadArea(area, messages);
    // What was just read becomes the history's starting point, so this has to follow the load.
    history.Reset(stage.AreaFile());
}

void StageEditor::Reload(std::ostream& messages) {
    Stage& stage = *GameContext::Instance().stage;
    // The edit type and the index are kept, unlike in Load, so the designer goes on where they
    // were.
    Drop();
    stage.ClearAreaObjects();
    stage.ReloadArea(messages);
    history.Reset(stage.AreaFile());
}

EditRequest StageEditor::Update() {
    GameContext& context = GameContext::Instance();
    Stage& stage = *context.stage;
    const KeyInput& keys = KeyInput::Instance();
    // Copied before any key acts, so that the whole frame counts as the change.
    StageFile::AreaRecords before = stage.AreaFile();
    if (EditKeys::EitherPressed('1', '2')) {
        typeIndex = EditKeys::Step(typeIndex, static_cast<int>(std::size(types)), '1', '2', true);
        // Letting go here matters because Z and X also scale a held changer: without it they would
        // do that and change the sky or area at once.
        Drop();
    }
    EditRequest request;
    switch (types[typeIndex]) {
    case ChangerType:
        EditMarkers(stage.changers, selectedChanger, selectedIndex, held,
                    [&](const AreaChanger* changer) { stage.RemoveChanger(changer); },
                    [&] {
                        stage.AddDefaultChanger();
                        // The new changer is the last in the list, and its default placement is
                        // replaced by one where the camera looks.
                        stage.changers.back()->world = NewPlacement(kChangerHeight, kChangerSize);
                    });
        break;
    case EntranceType:
        EditMarkers(stage.entrances, selectedEntrance, selectedIndex, held,
                    [&](const Entrance* entrance) { stage.RemoveEntrance(entrance); },
                    [&] {
                        stage.AddDefaultEntrance();
                        stage.entrances.back()->world = NewPlacement(kEntranceHeight, kEntranceSize);
                    });
        break;
    case GroundType:
        if (std::optional<std::int32_t> area = ChosenArea()) {
            // The request carries the key as well as the area, and the stage is not touched here.
            request = {EditRequest::SwitchArea, keys.IsPressed('Z') ? 'Z' : 'X', *area};
        }
        break;
    case SkyType:
        EditSky();
        break;
    }
    if (keys.IsPressed('P')) {
        stage.ClearMarkers();
        // The markers are gone by now, so the pointers to them must not outlive this step.
        Drop();
    }
    // Set after the switch above, so a reload replaces an area change asked for in the same frame.
    if (keys.IsPressed('L')) request = {EditRequest::Reload, 'L'};
    if (keys.IsPressed('M')) {
        report.Clear();
        // Runs before EditHeld, so the file holds the placement as it was before this frame's
        // movement.
        SaveArea();
    }
    // The same keys move the marker or fly the camera, never both in one frame.
    if (held) {
        EditHeld();
    } else {
        context.camera->UpdateFreeFly();
    }
    context.camera->ApplyView();
    // Comes last, when every edit of the frame is in the stage's records.
    history.Track(before, stage.AreaFile(), EditKeys::Holding());
    return request;
}

void StageEditor::Drop() {
    selectedChanger = nullptr;
    selectedEntrance = nullptr;
    held = false;
}

D3DXMATRIX StageEditor::NewPlacement(float height, float size) const {
    return EditGround::PlacementAt(EditGround::AimPoint(*GameContext::Instance().camera), height, size);
}

std::optional<std::int32_t> StageEditor::ChosenArea() const {
    const KeyInput& keys = KeyInput::Instance();
    std::int32_t area = GameContext::Instance().stage->CurrentArea();
    std::int32_t chosen = area;
    if (keys.IsPressed('Z') && chosen > 0) chosen -= 1;
    // From area 2 the next would be 3, above kLastArea, so X changes nothing there; Z likewise
    // stops at 0.
    if (keys.IsPressed('X') && chosen + 1 <= kLastArea) chosen += 1;
    if (chosen == area) return std::nullopt;
    return chosen;
}

// The sky the keys choose is the one shown and the one saved; it stays within the areas' skies.
void StageEditor::EditSky() const {
    const KeyInput& keys = KeyInput::Instance();
    Stage& stage = *GameContext::Instance().stage;
    // The outer limits bring a sky number from outside the range back into it: from 9, Z gives 3
    // and not 8, and from -5, X gives 0 and not -4.
    if (keys.IsPressed('Z') && stage.skyNumber > 0) stage.LoadSky(std::min(stage.skyNumber - 1, kLastSky));
    if (keys.IsPressed('X') && stage.skyNumber < kLastSky) stage.LoadSky(std::max(stage.skyNumber + 1, 0));
}

void StageEditor::EditHeld() {
    if (selectedChanger != nullptr) {
        placement.Apply(selectedChanger->world, PlacementKeys::Move | PlacementKeys::Turn | PlacementKeys::Scale);
        // The numbers are not checked here against the areas and entrances that exist; the
        // warnings after a save tell of a changer that leads nowhere.
        EditKeys::StepCount(selectedChanger->destinationEntrance, '3', '4');
        EditKeys::StepCount(selectedChanger->destinationArea, '5', '6');
    } else if (selectedEntrance != nullptr) {
        // An entrance can be moved and turned, but Scale is not allowed, so Z and X leave it
        // alone.
        placement.Apply(selectedEntrance->world, PlacementKeys::Move | PlacementKeys::Turn);
        EditKeys::StepCount(selectedEntrance->id, '3', '4');
    }
}

bool StageEditor::SaveArea() {
    const Stage& stage = *GameContext::Instance().stage;
    // Taken before the write, and used afterwards both as the history's saved state and for the
    // warnings.
    StageFile::AreaRecords records = stage.AreaFile();
    bool saved = save.Save(StageFile::AreaPath(stage.CurrentArea()),
                           [&](const std::string& file, std::ostream& messages) { return stage.SaveArea(file, messages); });
    report.Add(save.Line(), !saved);
    // On failure the history keeps its earlier saved state and no warnings are added to the
    // report.
    if (!saved) return false;
    history.Saved(records);
    for (const std::string& warning : SaveWarnings::ForArea(stage.CurrentArea(), records)) report.Warn(warning);
    return true;
}

bool StageEditor::Unsaved() const {
    return history.Unsaved(GameContext::Instance().stage->AreaFile());
}

void StageEditor::Undo() {
    StageFile::AreaRecords records = GameContext::Instance().stage->AreaFile();
    // The variable holds the present state going in and the state to restore coming out. On false
    // nothing is rebuilt.
    if (history.Undo(records)) Restore(records);
}

void StageEditor::Redo() {
    StageFile::AreaRecords records = GameContext::Instance().stage->AreaFile();
    if (history.Redo(records)) Restore(records);
}

void StageEditor::Restore(const StageFile::AreaRecords& records) {
    Stage& stage = *GameContext::Instance().stage;
    // RestoreArea may replace the markers, so the selection is carried across as an index into
    // each list. If entrance 2 was selected, whatever stands at index 2 afterwards is selected, or
    // nothing when the list has become too short.
    int changer = IndexIn(stage.changers, static_cast<const AreaChanger*>(selectedChanger));
    int entrance = IndexIn(stage.entrances, static_cast<const Entrance*>(selectedEntrance));
    stage.RestoreArea(records);
    selectedChanger = At(stage.changers, changer);
    selectedEntrance = At(stage.entrances, entrance);
    // The hold survives only together with a selection, since EditHeld has nothing to act on
    // without one.
    held = held && (selectedChanger != nullptr || selectedEntrance != nullptr);
}

void StageEditor::DrawSelection() const {
    if (selectedChanger != nullptr) {
        // The box is the trigger sphere's: half the changer's size each way.
        EditScreen::Outline(selectedChanger->world, 0.5f);
    } else if (selectedEntrance != nullptr) {
        // The marker does not own its mesh, so it is locked for the time of drawing. Without a
        // mesh the outline takes the size 2, and with one at least 1.
        std::shared_ptr<Velokit::CMesh> mesh = selectedEntrance->mesh.lock();
        EditScreen::Outline(selectedEntrance->world, mesh != nullptr ? std::max(mesh->boundingRadius, 1.0f) : 2.0f);
    }
}

std::string StageEditor::Text() const {
    const Stage& stage = *GameContext::Instance().stage;
    std::ostringstream text;
    text << "SelectType:" << kTypeNames[typeIndex] << "\n\n";
    text << "\n\nAreaNum:" << stage.CurrentArea() << "\n" << "SphereNum:" << stage.skyNumber << "\n" << "\n"
         << (held ? "ObjectHold\n" : "ObjectUnHold\n");
    // The sky and the area have no selected item, so for them the text ends with the lines above.
    if (types[typeIndex] == ChangerType) {
        if (selectedChanger != nullptr) {
            text << "\n\nSelectNum:" << selectedIndex << "\n";
            WritePosition(text, selectedChanger->world);
            text << "NextEntranceNum:" << selectedChanger->destinationEntrance << "\n"
                 << "NextAreaNum:" << selectedChanger->destinationArea << "\n"
                 << PlacementKeys::Describe(&selectedChanger->world);
        } else {
            text << "\n\nSelectNum:" << "Null" << "\n\n\n\n";
        }
    } else if (types[typeIndex] == EntranceType) {
        if (selectedEntrance != nullptr) {
            text << "\n\nSelectNum:" << selectedIndex << "\n";
            WritePosition(text, selectedEntrance->world);
            text << "EntranceNum:" << selectedEntrance->id << "\n" << PlacementKeys::Describe(&selectedEntrance->world);
        } else {
            text << "\n\nSelectNum:" << "Null" << "\n\n\n\n";
        }
    }
    return text.str();
}

std::string StageEditor::Help() {
    // On each line a tab parts the keys from what they do.
    return "1 / 2\tedit type: changer, entrance, sky, area\n"
           "V / B\tprevious / next changer or entrance\n"
           "C\thold the selected one, or let go\n"
           "Space\ta new one where you look, held\n"
           "Left / Right\tturn what is held\n"
           "Z / X\tchanger smaller / larger; sky or area down / up\n"
           "3 / 4\tchanger: entrance it leads to; entrance: its id\n"
           "5 / 6\tchanger: area it leads to\n"
           "0\tdelete the selected one\n"
           "P\tdelete every changer and entrance\n"
           "L\tread the area file again\n"
           "M\tsave the area file\n"
           "F\tthe object editor\n";
}
