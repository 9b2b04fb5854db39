#include "scenes/Title.h"

#include "app/GameContext.h"
#include "app/KeyInput.h"

void Title::Update() {
    if (KeyInput::Instance().IsPressed(VK_ESCAPE)) {
        GameContext::Instance().quitRequested = true;
    }
}

void Title::Draw() {}
