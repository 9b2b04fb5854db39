/*
 * Borrows the title prompt's pulse and flicker but runs them on its own shown and confirmed flags,
 * so the base's started flag plays no part here.
 */
#include "scenes/ResultPrompt.h"

#include "app/KeyInput.h"
#include "sound/SoundManager.h"

void ResultPrompt::Show() {
    Load("Resources/Texture/changeToTitle.png");
    alpha = 0;
    rising = true;
    visible = true;
    shown = true;
    confirmed = false;
}

void ResultPrompt::Update() {
    if (!shown) return;
    if (confirmed) {
        FlickerOut();
        return;
    }
    // The flicker begins on the next frame, from whatever opacity the pulse has reached.
    if (KeyInput::Instance().IsPressed(VK_RETURN)) {
        confirmed = true;
        SoundManager::Instance().PlayEffect(SoundManager::Decide);
    }
    Pulse();
}

void ResultPrompt::Draw() const {
    if (shown) TitleStartPrompt::Draw();
}
