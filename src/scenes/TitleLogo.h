#pragma once
#include "velokit/CTexture.h"

// The two title lines and the version mark; they part and fade once the play is chosen.
class TitleLogo {
public:
    // Loads the pictures and centres the two lines.
    void Load();
    // One frame of the exit: line 1 slides left, line 2 right, the mark sinks.
    void Leave();
    // Inside the open sprite batch.
    void Draw() const;

    Velokit::CTexture line1;
    Velokit::CTexture line2;
    Velokit::CTexture version;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float x3 = 0;
    float y3 = 0;
    int alpha = 255;
};
