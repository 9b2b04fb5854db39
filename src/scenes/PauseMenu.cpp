/*
 * Shows three fixed lines and turns the list's answer into a choice for the caller. It keeps no
 * open flag: the caller opens it, then calls Update and Draw for as long as the pause lasts.
 */
#include "scenes/PauseMenu.h"

#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "platform/Messages.h"
#include "scenes/ScreenPicture.h"
#include "sound/SoundManager.h"

namespace {

constexpr int kPanelWidth = 500;
constexpr int kPanelHeight = 290;
// Centred on the point 640, 360, which puts the corner at 390, 215.
constexpr int kPanelLeft = 640 - kPanelWidth / 2;
constexpr int kPanelTop = 360 - kPanelHeight / 2;

const char* Heading() {
    return Translate("Paused");
}

}  // namespace

void PauseMenu::Open() {
    LoadScreenPicture(white, "Resources/Texture/fadeImage.png");
    list.Place(kPanelLeft + 30, kPanelTop + 96, kPanelWidth - 60, 52, 3);
    Refresh();
    list.Select(0);
}

// The order of the lines matters, as Update tells them apart by number.
void PauseMenu::Refresh() {
    list.SetLines({MenuLine{Translate("Resume"), "", true}, MenuLine{Translate("Options"), "", true},
                   MenuLine{Translate("Back to title"), "", true}});
    int width = 0;
    int height = 0;
    MeasureText(GraphicsDevice::Instance().MenuFont(), Heading(), width, height);
}

PauseMenu::Choice PauseMenu::Update() {
    const KeyInput& keys = KeyInput::Instance();
    // Asked for here because the list itself goes back on Escape or B only.
    if (keys.IsPressed(VK_PAUSE) || keys.IsPressed(VK_GAMEPAD_MENU)) return Choice::Resume;
    MenuList::Result result = list.Update();
    if (result.choice == MenuList::Choice::Back) return Choice::Resume;
    // Left and Right mean nothing on lines without a value.
    if (result.choice != MenuList::Choice::Take) return Choice::None;
    SoundManager::Instance().PlayEffect(SoundManager::Decide);
    return result.line == 0 ? Choice::Resume : result.line == 1 ? Choice::Options : Choice::BackToTitle;
}

void PauseMenu::Draw() const {
    DrawMenuPanel(white, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight, 120, Heading());
    list.Draw(white);
}
