#include "scenes/Title.h"

#include "app/GameContext.h"
#include "app/KeyInput.h"

Title::~Title() {
    GameContext::Instance().objects->ClearAll();
}

void Title::Initialize() {
    logo.Load();
    prompt.Load();
    fade.Start(0, 255, 2.04f);
    fade.SetTint(0, 0, 0);
    fade.LoadImage();
}

void Title::Update() {
    GameContext& context = GameContext::Instance();
    context.objects->UpdateAll();

    KeyInput& input = KeyInput::Instance();
    bool wasStarted = prompt.started;
    prompt.Update();
    if (!wasStarted) {
        if (input.IsPressed(VK_ESCAPE)) {
            context.quitRequested = true;
        }
        if (input.IsPressed(VK_RETURN)) {
            prompt.Start();
        }
    }
    if (!prompt.started) return;

    logo.Leave();
    if (logo.alpha > 0) return;
    fade.Update();
    if (fade.IsDone()) {
        changer->ChangeScene(2);
    }
}

void Title::Draw() {}
