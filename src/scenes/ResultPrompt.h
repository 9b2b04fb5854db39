#pragma once
#include "scenes/TitleStartPrompt.h"

// "Back to the title" on the result screen: the title's pulsing prompt, hidden until the grade
// is in; Enter confirms it.
class ResultPrompt : public TitleStartPrompt {
public:
    // Loads the picture and starts it pulsing up from nothing.
    void Show();
    // Nothing until shown; then Enter (once) confirms, and the pulse gives way to a flicker out.
    void Update();
    // Inside the open sprite batch; nothing until shown.
    void Draw() const;

    bool shown = false;
    bool confirmed = false;
};
