#pragma once
#include "velokit/CTexture.h"

// The weather the player brought back, one of four grades stacked in one picture: it drops in
// from above the screen, bounces to rest and beats the drum at its first bounce.
class WeatherCaption {
public:
    // Loads the picture, centred across the screen above its top edge.
    WeatherCaption();

    // The grade for the share of clouds left standing: 1 (rain on) to 4 (clear); the caption
    // then starts falling.
    void Show(float cloudsLeft);
    // One frame of the fall while shown and not yet at rest.
    void Fall();
    // Inside the open sprite batch; nothing until shown.
    void Draw() const;

    float x;
    float y;
    // Its source rectangle is the whole picture until the grade picks its quarter.
    Velokit::CTexture texture;
    float velocity;
    bool shown;
    bool settled;
    bool drumPlayed;
    int grade;
};
