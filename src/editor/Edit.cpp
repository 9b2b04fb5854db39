/*
 * Runs the level editor scene: reads each frame's keys, loads and saves through the two editors,
 * and draws the area with text, report, help and question over it. A request that could drop
 * unsaved work reaches Ask, which either carries it out through Perform or keeps it in asking.
 * While asking holds one, Update does nothing but call Answer, until a key settles it. Text, Help
 * and Question build their strings on demand from the mode and the unsaved files, so Draw and
 * WriteState give the same words.
 */
#include "editor/Edit.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "editor/EditGround.h"
#include "editor/EditKeys.h"
#include "world/ObjectBase.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
// The mode's text wraps at 580, so the help panel that starts at 590 never covers it.
constexpr int kTextWidth = 580;
constexpr int kHelpLeft = 590;
constexpr int kHelpKeys = 230;  // width of the help's key column
// Counts report entries, not screen lines: a long entry may wrap to several.
constexpr std::size_t kReportLines = 6;

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The name the question shows for the key that asked. Every code without a case reads as L, so a
// request raised by a further key needs its own case here.
const char* KeyName(int key) {
    switch (key) {
    case VK_ESCAPE: return "Escape";
    case 'Z': return "Z";
    case 'X': return "X";
    default: return "L";
    }
}

}  // namespace

// Both editors are given the same report and placement. The class declares those two first, so
// they are constructed before the editors that receive them.
Edit::Edit(ISceneChanger* sceneChanger)
    : SceneBase(4, sceneChanger), objectEditor(report, placement), stageEditor(report, placement) {}

// The objects and area objects belong to the shared context and would outlast this scene, so they
// are cleared here.
Edit::~Edit() {
    GameContext& context = GameContext::Instance();
    context.objects->ClearAll();
    context.stage->ClearAreaObjects();
}

// The editor opens on the stage's current area as the game would show it, so that the designer
// starts from what is saved, with the camera where a fresh one starts.
void Edit::Initialize() {
    GameContext& context = GameContext::Instance();
    GraphicsDevice::Instance().Font()->OnLostDevice();
    screen.Load();
    Velokit::Camera& camera = *context.camera;
    camera.pitch = 0;
    camera.yaw = 0;
    D3DXMatrixTranslation(&camera.world, 0, 30, -20);
    LoadArea(context.stage->CurrentArea());
}

// Reads both files of the area. Their messages gather in one stream, one problem a line, and are
// added to the report without clearing it; clearing is left to Ask and Answer.
void Edit::LoadArea(std::int32_t area) {
    std::ostringstream messages;
    stageEditor.Load(area, messages);
    objectEditor.Load(area, messages);
    report.WarnEach(messages.str());
}

void Edit::Update() {
    const KeyInput& keys = KeyInput::Instance();
    Velokit::Camera& camera = *GameContext::Instance().camera;
    // The question comes before every other key, so neither undo nor an editor can change the
    // files it speaks of.
    if (asking) {
        Answer();
        return;
    }
    if (keys.IsHeld(VK_CONTROL)) {
        // Ctrl+Z is not Z: nothing is scaled and no area changes.
        bool objects = mode == ObjectMode;
        if (keys.IsPressed('Z')) objects ? objectEditor.Undo() : stageEditor.Undo();
        if (keys.IsPressed('Y')) objects ? objectEditor.Redo() : stageEditor.Redo();
        // This path returns before the editors' Update, so the view is applied here.
        camera.ApplyView();
        return;
    }
    if (keys.IsPressed(VK_ESCAPE)) {
        Ask({EditRequest::Leave, VK_ESCAPE});
        return;
    }
    if (keys.IsPressed(VK_F1)) helpShown = !helpShown;
    placement.Toggle();
    // The switch comes before the editors' Update, so the frame that sees F already runs the new
    // mode's editor. Forget is called only on the way out of the object editor.
    if (keys.IsPressed('F')) {
        if (mode == ObjectMode) objectEditor.Forget();
        mode = mode == ObjectMode ? StageMode : ObjectMode;
    }
    EditRequest request = mode == ObjectMode ? objectEditor.Update() : stageEditor.Update();
    if (request.kind != EditRequest::None) Ask(request);
}

bool Edit::WouldLoseWork(const EditRequest& request) const {
    bool objects = objectEditor.Unsaved(), area = stageEditor.Unsaved();
    // With only the area file changed, a reload in ObjectMode goes ahead unasked, while leaving or
    // switching the area asks.
    if (request.kind == EditRequest::Reload) return mode == ObjectMode ? objects : area;
    return objects || area;
}

void Edit::Ask(const EditRequest& request) {
    if (WouldLoseWork(request)) {
        asking = request;
        return;
    }
    // Cleared before Perform, since loading adds its own messages and a later Clear would wipe
    // them.
    report.Clear();
    Perform(request);
}

// The key that asked goes on without saving, Enter or M saves first, any other key stays.
void Edit::Answer() {
    // Update returns right after Answer, so the view has to be applied here on each frame the
    // question is up.
    GameContext::Instance().camera->ApplyView();
    int key = EditKeys::PressedKey();
    if (key == 0) return;
    // Copied first, because reset destroys the stored request. The question is gone from here on,
    // whatever the answer: after staying or a failed save, the designer has to ask again.
    EditRequest request = *asking;
    asking.reset();
    if (key == request.key) {
        report.Clear();
        Perform(request);
        return;
    }
    if (key != VK_RETURN && key != 'M') return;
    report.Clear();
    // Leaving and switching the area drop both files, so both are saved if changed; a reload saves
    // just the current mode's file.
    bool wholeArea = request.kind != EditRequest::Reload;
    bool saved = true;
    if ((wholeArea || mode == ObjectMode) && objectEditor.Unsaved()) saved = objectEditor.SaveObjects();
    // SaveArea stands before saved in the condition so that it runs even when saving the objects
    // failed. Either failure leaves saved false.
    if ((wholeArea || mode == StageMode) && stageEditor.Unsaved()) saved = stageEditor.SaveArea() && saved;
    // A failed save keeps everything as it is, with the reason on screen.
    if (saved) Perform(request);
}

// Leave may end this scene, so callers use no member after Perform: it is the last step on each
// path through Ask, Answer and Update.
void Edit::Perform(const EditRequest& request) {
    switch (request.kind) {
    case EditRequest::Leave:
        changer->ChangeScene(1);
        return;
    case EditRequest::SwitchArea:
        LoadArea(request.area);
        return;
    case EditRequest::Reload: {
        std::ostringstream messages;
        if (mode == ObjectMode) {
            objectEditor.Load(GameContext::Instance().stage->CurrentArea(), messages);
        } else {
            stageEditor.Reload(messages);
        }
        report.WarnEach(messages.str());
        return;
    }
    case EditRequest::None:
        return;
    }
}

std::string Edit::Question() const {
    if (!asking) return "";
    std::string what;
    bool objects = objectEditor.Unsaved(), area = stageEditor.Unsaved();
    if (asking->kind == EditRequest::Reload) {
        what = mode == ObjectMode ? "objects file" : "area file";
    } else {
        // Ask stores a request only when something is unsaved, so if the objects file is unchanged
        // here, the area file is the changed one.
        what = objects && area ? "objects file and area file" : objects ? "objects file" : "area file";
    }
    const char* action = asking->kind == EditRequest::Leave        ? "leave for the title"
                         : asking->kind == EditRequest::SwitchArea ? "go to the other area"
                                                                   : "read the file again";
    std::ostringstream text;
    text << "Area " << GameContext::Instance().stage->CurrentArea() << " has unsaved changes in its " << what << ".\n\n"
         << "Enter or M: save them, then " << action << "\n"
         << KeyName(asking->key) << " again: " << action << " without saving\n"
         << "Any other key: stay and keep editing";
    return text.str();
}

// Each line is the keys, a tab, what they do, and a line break. DrawHelp splits on exactly these:
// without a tab, both columns would show the whole line, and the last line needs its break for the
// loop there to end.
std::string Edit::Help() const {
    return std::string("Right mouse, arrows\tturn the camera\n"
                       "W S A D, Q E\tfly; move what is held\n") +
           (mode == ObjectMode ? ObjectEditor::Help() : StageEditor::Help()) +
           "G\tmoves follow the ground, or not\n"
           "T\tgrid: off, 1 unit, 5 units (turns 15 degrees)\n"
           "Ctrl+Z / Ctrl+Y\tundo / redo\n"
           "F1\tthese keys, or not\n"
           "Escape\tback to the title\n";
}

std::string Edit::Text() const {
    std::ostringstream text;
    text << (mode == ObjectMode ? objectEditor.Text() : stageEditor.Text());
    D3DXVECTOR3 eye = GameContext::Instance().camera->Position();
    text << std::fixed << std::setprecision(1) << "\nCamera X:" << eye.x << " Y:" << eye.y << " Z:" << eye.z << "\n"
         << placement.Modes() << "\n";
    bool objects = objectEditor.Unsaved(), area = stageEditor.Unsaved();
    if (objects || area) {
        text << "Unsaved:" << (objects ? " objects file" : "") << (area ? " area file" : "") << "\n";
    } else {
        text << "All saved\n";
    }
    text << "F1: keys";
    return text.str();
}

void Edit::Draw() {
    GameContext& context = GameContext::Instance();
    Stage& stage = *context.stage;
    BeginLitPass();
    stage.sky.Draw();
    DrawObjects(context.objects->Lit());
    stage.DrawAreaObjects();
    stage.ground.Draw();
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
    context.hud->DrawAll();
    // Drawn after the world and before the screen pass, so the selection lies over the area and
    // under the text.
    if (mode == ObjectMode) {
        objectEditor.DrawSelection();
    } else {
        stageEditor.DrawSelection();
    }

    BeginScreenPass();
    // Whatever the last scene left in the batch's transform (the title's pictures), text goes
    // where it is put.
    D3DXMATRIX identity;
    GraphicsDevice::Instance().Sprite()->SetTransform(D3DXMatrixIdentity(&identity));
    screen.Text(std::string("EditerType...") + (mode == ObjectMode ? "ObjectEditer" : "StageEditer"), 500, 50,
                kScreenWidth - 500, EditScreen::kWhite);
    screen.Text(Text(), 0, 50, kTextWidth, EditScreen::kWhite);

    // The report at the bottom, over a panel of its own.
    const std::vector<EditReport::Line>& lines = report.Lines();
    if (!lines.empty()) {
        std::size_t shown = std::min(lines.size(), kReportLines);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < shown; ++i) texts.push_back(lines[i].text);
        // The last place goes to the count, so the entry it replaces is counted too. With 9
        // entries, 6 places are used: 5 entries and "... and 4 more", from 9 - 6 + 1.
        if (shown < lines.size()) texts.back() = "... and " + std::to_string(lines.size() - shown + 1) + " more on standard error";
        int height = 0;
        // Heights are added up first, because the panel must be drawn before the text it lies
        // behind. The wrap width must match the one used for drawing, or the panel would not fit.
        for (const std::string& text : texts) height += EditScreen::Height(text, kScreenWidth - 20);
        // The block ends 10 pixels above the screen's bottom. A height of 60 puts the text at 650
        // and the panel from 644 to 716.
        int y = kScreenHeight - 10 - height;
        screen.Panel(0, y - 6, kScreenWidth, height + 12);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            bool problem = i < shown && lines[i].problem;
            y += screen.Text(texts[i], 10, y, kScreenWidth - 20, problem ? EditScreen::kWarning : EditScreen::kWhite);
        }
    }

    // The question stands alone: nothing else is answered while it is up.
    if (helpShown && !asking) DrawHelp();

    std::string question = Question();
    if (!question.empty()) {
        int width = 760, x = (kScreenWidth - width) / 2;
        int height = EditScreen::Height(question, width - 40) + 40;
        int y = (kScreenHeight - height) / 2;
        // The larger panel goes first and shows 3 pixels on each side of the solid one, which
        // makes a border.
        screen.Panel(x - 3, y - 3, width + 6, height + 6, EditScreen::kWarning);
        screen.Panel(x, y, width, height, EditScreen::kSolidPanel);
        screen.Text(question, x + 20, y + 20, width - 40, EditScreen::kWhite);
    }
    EndScreenPass();
}

// Two columns, the keys and what they do, over a panel at the right.
void Edit::DrawHelp() const {
    struct Row {
        std::string keys, does;
        int height;
    };
    std::vector<Row> rows;
    // With the constants above, the panel is 1280 - 590 - 10 = 680 wide and the right column 680 -
    // 230 - 20 = 430.
    const int width = kScreenWidth - kHelpLeft - 10, doesWidth = width - kHelpKeys - 20;
    std::string help = Help();
    for (std::size_t start = 0; start < help.size();) {
        std::size_t end = help.find('\n', start);
        std::string line = help.substr(start, end - start);
        std::size_t tab = line.find('\t');
        Row row{line.substr(0, tab), line.substr(tab + 1), 0};
        // Either column may wrap, so the taller one sets the row's height and the next row starts
        // clear of both.
        row.height = std::max(EditScreen::Height(row.keys, kHelpKeys - 10), EditScreen::Height(row.does, doesWidth));
        rows.push_back(row);
        start = end + 1;
    }
    std::string title = mode == ObjectMode ? "Object editor keys (F1 hides them)" : "Stage editor keys (F1 hides them)";
    int height = 20 + EditScreen::Height(title, width - 20);
    for (const Row& row : rows) height += row.height;
    const int top = 90;
    screen.Panel(kHelpLeft, top, width, height);
    int y = top + 10;
    y += screen.Text(title, kHelpLeft + 10, y, width - 20, EditScreen::kWarning);
    for (const Row& row : rows) {
        screen.Text(row.keys, kHelpLeft + 10, y, kHelpKeys - 10, EditScreen::kWhite);
        screen.Text(row.does, kHelpLeft + 10 + kHelpKeys, y, doesWidth, EditScreen::kWhite);
        y += row.height;
    }
}

// Writes mode as its number, 1 for objects and 2 for the stage. The undo and redo counts are those
// of the current mode's history, while unsaved covers both files.
void Edit::WriteState(std::ostream& out) const {
    out << ",\"editor\":{\"mode\":" << mode << ",\"help\":" << (helpShown ? "true" : "false")
        << ",\"question\":" << (asking ? JsonString(Question()) : "null")
        << ",\"unsaved\":{\"objects\":" << (objectEditor.Unsaved() ? "true" : "false")
        << ",\"area\":" << (stageEditor.Unsaved() ? "true" : "false") << "}";
    const auto& objectHistory = objectEditor.History();
    const auto& areaHistory = stageEditor.History();
    out << ",\"undo\":" << (mode == ObjectMode ? objectHistory.UndoCount() : areaHistory.UndoCount())
        << ",\"redo\":" << (mode == ObjectMode ? objectHistory.RedoCount() : areaHistory.RedoCount());
    // Only the current mode's selection counts. In StageMode an entrance replaces a changer if
    // both are set, because it is tested last.
    const D3DXMATRIX* held = nullptr;
    if (mode == ObjectMode && objectEditor.selected != nullptr) held = &objectEditor.selected->world;
    if (mode == StageMode && stageEditor.selectedChanger != nullptr) held = &stageEditor.selectedChanger->world;
    if (mode == StageMode && stageEditor.selectedEntrance != nullptr) held = &stageEditor.selectedEntrance->world;
    if (held != nullptr) {
        // The matrix keeps its position in _41, _42 and _43. Where there is no ground below or
        // above that point, ground is written as null.
        std::optional<float> ground = EditGround::HeightAt(held->_41, held->_43);
        out << ",\"selected\":{\"position\":[" << held->_41 << "," << held->_42 << "," << held->_43 << "],\"ground\":";
        if (ground) {
            out << *ground;
        } else {
            out << "null";
        }
        out << "}";
    } else {
        out << ",\"selected\":null";
    }
    out << ",\"report\":[";
    for (std::size_t i = 0; i < report.Lines().size(); ++i) out << (i > 0 ? "," : "") << JsonString(report.Lines()[i].text);
    out << "],\"text\":" << JsonString(Text()) << "}";
}
