#pragma once
#include "velokit/CTexture.h"

// "Press Enter" on the title: pulses until Enter, then flickers out.
class TitleStartPrompt {
public:
    // Loads the picture and places it below the screen's centre.
    void Load(const char* path = "Resources/Texture/gameStart.png");
    // Pulses between 0 and 255 until started, then fades out flickering.
    void Update();
    // One step of the pulse between 0 and 255.
    void Pulse();
    // One step of the flickering fade to nothing.
    void FlickerOut();
    void Start();
    // Inside the open sprite batch; nothing while flickered off.
    void Draw() const;
    // The same at another opacity, while the title's other line is chosen.
    void DrawWithAlpha(int shownAlpha) const;

    bool started = false;
    Velokit::CTexture texture;
    float x = 0;
    float y = 0;
    int alpha = 255;
    bool rising = false;
    bool visible = true;
};
