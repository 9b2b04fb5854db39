/*
 * Fades a white picture from 255 to 0, then passes on to event 5.
 */
#include "scenes/ResultBeginEvent.h"

void ResultBeginEvent::Initialize() {
    fade.Start(255, 0, 5.1f);
    fade.LoadImage();
    fade.SetTint(255, 255, 255);
}

void ResultBeginEvent::Update() {
    fade.Update();
    if (fade.IsDone()) changer->ChangeEvent(5);
}

void ResultBeginEvent::Draw() {
    fade.Draw();
}
