#include "editor/Edit.h"

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"

namespace {

constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
// A save that failed stands out from the rest of the text.
constexpr D3DCOLOR kWarning = 0xFFFF6050u;
// Under the text, so that it reads on a pale sky as well as on the ground.
constexpr D3DCOLOR kShadow = 0xB0000000u;

// Returns the height of the text.
int DrawLines(const std::string& text, int x, int y, D3DCOLOR color) {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    RECT shadow{x + 2, y + 2, x + 2, y + 2}, place{x, y, x, y};
    graphics.Font()->DrawTextA(graphics.Sprite(), text.c_str(), -1, &shadow, DT_LEFT | DT_NOCLIP, kShadow);
    return graphics.Font()->DrawTextA(graphics.Sprite(), text.c_str(), -1, &place, DT_LEFT | DT_NOCLIP, color);
}

}  // namespace

Edit::~Edit() {
    GameContext& context = GameContext::Instance();
    context.objects->ClearAll();
    context.stage->ClearAreaObjects();
}

// The editor opens on the stage's current area as the game would show it, so that the designer
// starts from what is saved.
void Edit::Initialize() {
    GameContext& context = GameContext::Instance();
    GraphicsDevice::Instance().Font()->OnLostDevice();
    Stage& stage = *context.stage;
    stage.ClearAreaObjects();
    context.objects->ClearAll();
    stage.LoadArea(stage.CurrentArea());
    stage.LoadObjects(stage.CurrentArea());
}

void Edit::Update() {
    const KeyInput& keys = KeyInput::Instance();
    if (keys.IsPressed(VK_ESCAPE)) {
        changer->ChangeScene(1);
        return;
    }
    if (keys.IsPressed('F')) {
        if (mode == ObjectMode) objectEditor.Forget();
        mode = mode == ObjectMode ? StageMode : ObjectMode;
    }
    if (mode == ObjectMode) {
        objectEditor.Update();
    } else {
        stageEditor.Update();
    }
}

std::string Edit::Text() const {
    return mode == ObjectMode ? objectEditor.Text() : stageEditor.Text();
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

    BeginScreenPass();
    DrawLines(std::string("EditerType...") + (mode == ObjectMode ? "ObjectEditer" : "StageEditer"), 500, 50, kWhite);
    int height = DrawLines(Text(), 0, 50, kWhite);
    const EditorSave& save = mode == ObjectMode ? objectEditor.LastSave() : stageEditor.LastSave();
    DrawLines(save.Line(), 0, 50 + height, save.LastFailed() ? kWarning : kWhite);
    EndScreenPass();
}
