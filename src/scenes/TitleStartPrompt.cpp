#include "scenes/TitleStartPrompt.h"

void TitleStartPrompt::Update() {
    if (!started) {
        alpha += rising ? 5 : -5;
        if (alpha >= 255) {
            rising = false;
        } else if (alpha <= 0) {
            rising = true;
        }
        return;
    }
    alpha -= 5;
    if (alpha < 0) alpha = 0;
    if (alpha % 2 == 0) visible = !visible;
}

void TitleStartPrompt::Start() {
    started = true;
    alpha = 255;
}
