/*
 * Runs the title: rain and sky behind, a logo, two lines to choose from, and the way out to a
 * play, the editor or the end of the program. Update moves through stages: choosing a line, then
 * the logo leaving, then the fade, then the change of scene. While the options screen is open it
 * takes over the frame. The world and camera come from the shared game context, so Initialize sets
 * them up and the destructor clears the objects again.
 */
#include "scenes/Title.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "platform/Messages.h"
#include "scenes/ScreenPicture.h"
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
    // Set up here but not stepped until the logo is gone; 255 at 2.04 a frame takes about 125
    // frames.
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
    // The factor turns degrees into radians, so this is about -1.047. ApplyView has to follow for
    // the new matrix to count.
    D3DXMatrixRotationX(&camera.world, -60 * 0.017453f);
    camera.ApplyView();
    sound.PlayMusic(SoundManager::TitleTheme);
}

void Title::Update() {
    GameContext& context = GameContext::Instance();
    context.objects->UpdateAll();

    KeyInput& input = KeyInput::Instance();
    if (input.MouseDelta().x != 0 || input.MouseDelta().y != 0) ShowCursor(1);
    // Taken before the choice below, so the frame that starts the play still finishes the input
    // block and then goes straight on to the logo's first step.
    bool wasStarted = prompt.started;
    prompt.Update();
    // Returning here keeps Escape, Enter and F2 from acting on the title underneath. The prompt
    // has already pulsed, so it goes on behind the menu.
    if (options.IsOpen()) {
        options.Update();
        return;
    }
    if (!wasStarted) {
        if (input.IsPressed(VK_ESCAPE)) {
            context.quitRequested = true;
        }
        if (ChooseLine()) {
            SoundManager::Instance().PlayEffect(SoundManager::Decide);
            if (chosen == StartLine) {
                prompt.Start();
            } else {
                options.Open();
            }
        }
        // F2: back into the level editor, on the area last edited or played.
        if (input.IsPressed(VK_F2)) {
            SoundManager::Instance().StopMusic(SoundManager::TitleTheme);
            changer->ChangeScene(4);
            // The change of scene has deleted this title, so nothing below may run.
            return;
        }
    }
    if (!prompt.started) return;

    logo.Leave();
    // At 4 a frame the logo needs 64 frames from 255 to 0; the fade takes its first step in the
    // 64th.
    if (logo.alpha > 0) return;
    fade.Update();
    if (fade.IsDone()) {
        changer->ChangeScene(2);
        // This title is already deleted here; the call is sound because it goes through the sound
        // manager and uses no member.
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
    // The chosen line pulses; the other stands half lit, and both go as the logo goes.
    int steady = std::min(logo.alpha, 120);
    if (chosen == StartLine) {
        prompt.Draw();
    } else {
        prompt.DrawWithAlpha(steady);
    }
    RECT area = OptionsLineArea();
    // The options line borrows the prompt's pulse, which is why the prompt is updated even while
    // it is not the chosen line.
    int alpha = chosen == OptionsLine ? std::min(prompt.alpha, logo.alpha) : steady;
    DrawShadowedText(GraphicsDevice::Instance().MenuFont(), Translate("Options"), area.left, area.top,
                     D3DCOLOR_ARGB(static_cast<unsigned>(alpha), 255, 255, 255));
    options.Draw();
    // Last in the batch, so that it darkens everything drawn before it.
    fade.Draw();
    EndScreenPass();
}

bool Title::ChooseLine() {
    const KeyInput& input = KeyInput::Instance();
    if (input.IsPressed(VK_UP)) chosen = StartLine;
    if (input.IsPressed(VK_DOWN)) chosen = OptionsLine;
    // The mouse chooses the line it is over as it moves, and a click there takes it.
    POINT mouse = input.MousePosition();
    RECT start{static_cast<LONG>(prompt.x), static_cast<LONG>(prompt.y),
               static_cast<LONG>(prompt.x) + static_cast<LONG>(prompt.texture.info.Width),
               static_cast<LONG>(prompt.y) + static_cast<LONG>(prompt.texture.info.Height)};
    RECT second = OptionsLineArea();
    auto inside = [&](const RECT& r) {
        return mouse.x >= r.left && mouse.x < r.right && mouse.y >= r.top && mouse.y < r.bottom;
    };
    int pointed = inside(start) ? StartLine : inside(second) ? OptionsLine : -1;
    bool moved = input.MouseDelta().x != 0 || input.MouseDelta().y != 0;
    // Only a moving mouse chooses, otherwise one resting on a line would undo Up and Down every
    // frame.
    if (pointed >= 0 && moved) chosen = pointed;
    if (pointed >= 0 && input.IsButtonPressed(0)) {
        chosen = pointed;
        return true;
    }
    return input.IsPressed(VK_RETURN) || input.IsPressed(VK_GAMEPAD_A);
}

// Drawing and mouse testing both take the line's place from here, so the two agree. The area
// follows the translated text's width and the prompt's height.
RECT Title::OptionsLineArea() const {
    int width = 0;
    int height = 0;
    MeasureText(GraphicsDevice::Instance().MenuFont(), Translate("Options"), width, height);
    // Under the prompt, centred like it.
    int top = static_cast<int>(prompt.y) + static_cast<int>(prompt.texture.info.Height) + 4;
    // The half is a whole number: a width of 101 gives 590 to 690, one pixel short.
    return RECT{640 - width / 2, top, 640 + width / 2, top + height};
}
