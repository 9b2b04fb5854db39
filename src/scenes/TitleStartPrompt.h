#pragma once

// "Press Enter" on the title: pulses until Enter, then flickers out.
class TitleStartPrompt {
public:
    // Pulses between 0 and 255 until started, then fades out flickering.
    void Update();
    void Start();

    bool started = false;
    float x = 0;
    float y = 0;
    int alpha = 255;
    bool rising = false;
    bool visible = true;
};
