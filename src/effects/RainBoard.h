#pragma once
#include "velokit/TexturePolygonBoard.h"
#include "world/EffectBase.h"

// The falling rain: camera-facing curtains at several depths around the camera, each a thin
// band of the rain picture stretched tall and scrolled a little every frame. Lives as long as its area.
class RainBoard : public EffectBase {
public:
    struct Layer {
        float half;
        float distance;
    };

    RainBoard();

    void Initialize() override;
    void Update() override;
    void Draw() override;
    // One curtain: a square of half-size half, distance ahead of the camera.
    virtual void DrawLayer(float half, float distance);

    Velokit::TexturePolygonBoard board;
    float scroll;
    // How much of the picture's height the band spans: all of it, as a new board's.
    float band = 1;

protected:
    // Texture band [scroll, scroll + height) across width repeats of the picture, then the
    // band moves up by step, wrapping round the picture.
    void ScrollBand(float width, float height, float step);
};
