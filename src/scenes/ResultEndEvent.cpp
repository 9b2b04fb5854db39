/*
 * Fades a black picture in, then sets scene request 1, which Result::Update acts on.
 */
#include "scenes/ResultEndEvent.h"

void ResultEndEvent::Initialize() {
    fade.Start(0, 255, 5.1f);
    fade.LoadImage();
    fade.SetTint(0, 0, 0);
}

void ResultEndEvent::Update() {
    fade.Update();
    if (fade.IsDone()) sceneRequest = 1;
}

void ResultEndEvent::Draw() {
    fade.Draw();
}
