#pragma once
#include "velokit/CTexture.h"

// A full-screen picture whose opacity steps toward a target, one step a frame.
class ScreenFade {
public:
    // Sets the start and target opacity; it falls when the target is below the start.
    void Start(float from, float to, float stepPerFrame);
    void SetTint(float r, float g, float b);
    // The full-screen fade picture.
    void LoadImage();
    void Update();
    bool IsDone() const;
    // Inside the open sprite batch.
    void Draw() const;

    float speed = 0;
    bool fadingOut = false;
    float target = 0;
    Velokit::CTexture image;
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};
