#include "scenes/Title.h"

#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "sound/SoundManager.h"
#include "world/ObjectFactory.h"

Title::~Title() {
    GameContext::Instance().objects->ClearAll();
}

void Title::Initialize() {
    SoundManager& sound = SoundManager::Instance();
    sound.StopAll();
    logo.Load();
    prompt.Load();
    fade.Start(0, 255, 2.04f);
    fade.SetTint(0, 0, 0);
    fade.LoadImage();
    GameContext& context = GameContext::Instance();
    Stage& stage = *context.stage;
    D3DXMatrixIdentity(&stage.sky.world);
    stage.LoadSky(0);
    ObjectFactory::SpawnRain();
    // The title looks up into the rain from the origin.
    Velokit::Camera& camera = *context.camera;
    camera.pitch = 0;
    camera.yaw = 0;
    camera.pullIn = 0;
    D3DXMatrixRotationX(&camera.world, -60 * 0.017453f);
    camera.ApplyView();
    sound.PlayMusic(SoundManager::TitleTheme);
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
            SoundManager::Instance().PlayEffect(SoundManager::Decide);
        }
        // F2: back into the level editor, on the area last edited or played.
        if (input.IsPressed(VK_F2)) {
            SoundManager::Instance().StopMusic(SoundManager::TitleTheme);
            changer->ChangeScene(4);
            return;
        }
    }
    if (!prompt.started) return;

    logo.Leave();
    if (logo.alpha > 0) return;
    fade.Update();
    if (fade.IsDone()) {
        changer->ChangeScene(2);
        SoundManager::Instance().StopMusic(SoundManager::TitleTheme);
    }
}

void Title::Draw() {
    GameContext& context = GameContext::Instance();
    BeginLitPass();
    DrawObjects(context.objects->Lit());
    context.stage->sky.Draw();
    BeginUnlitPass();
    DrawObjects(context.objects->Unlit());
    context.hud->DrawAll();
    BeginScreenPass();
    logo.Draw();
    prompt.Draw();
    fade.Draw();
    EndScreenPass();
}
