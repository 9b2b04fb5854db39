#pragma once
// The pause's menu over the frozen play: Resume, Options, Back to title.
#include "scenes/MenuList.h"
#include "velokit/CTexture.h"

class PauseMenu {
public:
    enum class Choice { None, Resume, Options, BackToTitle };

    void Open();
    // The lines again in the language in use (the options screen may have changed it).
    void Refresh();
    // One frame; Escape, a pad's B or Start, or the Pause key go on with the play.
    Choice Update();
    // Inside the open sprite batch.
    void Draw() const;

private:
    MenuList list;
    Velokit::CTexture white;
};
