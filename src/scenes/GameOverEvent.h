#pragma once
#include "scenes/EventBase.h"
#include "scenes/ScreenFade.h"
#include "velokit/CTexture.h"

// The boy's life ran out: the screen dims under the caption; Enter blacks out to the title.
class GameOverEvent : public EventBase {
public:
    GameOverEvent(IEventChanger* eventChanger, int request);
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* Name() const override { return "GameOverEvent"; }

    // Under the caption, and over everything once Enter is pressed.
    ScreenFade dim;
    ScreenFade blackout;

private:
    bool confirmed;
    Velokit::CTexture caption;
    float captionY;
};
