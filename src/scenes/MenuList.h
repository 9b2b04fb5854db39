#pragma once
// A list of lines to choose from, as the pause and the options screen show it: Up and Down
// (the d-pad, the left stick) move the choice, held keys repeat; Enter, Space or a pad's A take
// it; Left and Right change a line's value; Escape or a pad's B go back. The mouse chooses the
// line it points at, a click takes it (on a value: left of its middle the previous one), the
// wheel scrolls.
#include <string>
#include <vector>

#include "velokit/CTexture.h"

struct MenuLine {
    std::string label;
    std::string value;     // shown at the right, between arrows; empty for a plain line
    bool centred = false;  // a plain line in the middle of the list
};

// Inside the open sprite batch: the screen behind darkened by dim (its alpha), a framed panel
// and its heading at the top, centred.
void DrawMenuPanel(const Velokit::CTexture& white, int left, int top, int width, int height, unsigned dim,
                   const char* heading);

class MenuList {
public:
    enum class Choice { None, Take, Previous, Next, Back };
    struct Result {
        Choice choice;
        int line;
    };

    // The list's place on the screen, in picture pixels, and how many lines show at once.
    void Place(int left, int top, int width, int lineHeight, int shownLines);
    void SetLines(std::vector<MenuLine> newLines);
    const std::vector<MenuLine>& Lines() const { return lines; }
    void Select(int line);
    int Selected() const { return selected; }
    // One frame of the keys, the pad and the mouse.
    Result Update();
    // Inside the open sprite batch; white is a plain white picture for the bar behind the
    // chosen line.
    void Draw(const Velokit::CTexture& white) const;

private:
    // Whether a key acts this frame: as it goes down, then again and again while it is held.
    bool Repeats(int key, int& heldFrames) const;
    int LineAt(int x, int y) const;
    void KeepInView();

    std::vector<MenuLine> lines;
    int selected = 0;
    int first = 0;  // the first line shown
    int left = 0;
    int top = 0;
    int width = 0;
    int lineHeight = 40;
    int shownLines = 1;
    int upHeld = 0;
    int downHeld = 0;
    int leftHeld = 0;
    int rightHeld = 0;
};
