/*
 * Sets up a rain cloud in two steps, picture and motion on construction, id and size in
 * Initialize, then updates only its fading.
 */
#include "enemies/UnMoveRainCloud.h"

UnMoveRainCloud::UnMoveRainCloud() {
    board.SetTexture("Resources/Texture/whiteCloud.png", 256, 256, 0);
    mover = std::make_unique<RainCloudMotion>(RainCloudMotion::Hover);
    count = 0;
}

void UnMoveRainCloud::Initialize() {
    id |= kId;
    SetBoardSize(20.0f);
    radius = 20.0f;
}

void UnMoveRainCloud::Update() {
    // Standing, it keeps its placement exactly.
    if (state & Dispersing) Fade();
}
