#pragma once
// A message box the game draws itself, with its own fonts (see FontFaces), so that any UTF-8
// text shows as it is, whatever the locale and the X server's fonts. It is modal to its owner
// and answers to the keys (Enter, Space, Escape, Tab, the arrows) and the mouse.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FontFaces.h"

struct SDL_Window;

struct BoxButton {
    int id;
    std::string label;
    bool returnDefault;  // has the focus at first
    bool escapeDefault;  // Escape and the window's close button give this one
};

struct BoxContent {
    std::string caption;
    std::string text;
    std::vector<BoxButton> buttons;
    bool error = false;  // a red mark instead of the blue question mark
};

// The box laid out and painted into memory; the window only shows it.
class MessageBoxPicture {
public:
    // False when no font could be opened.
    bool Lay(const BoxContent& content);
    int Width() const { return width; }
    int Height() const { return height; }
    // 0xAARRGGBB pixels, row by row, with the focused button (an index) marked.
    std::vector<std::uint32_t> Paint(int focused);
    // The button under a point, or -1.
    int ButtonAt(int x, int y) const;
    // Whether every character of the text and the buttons has a glyph in the box's fonts.
    bool ShowsEveryCharacter() const;

private:
    void Draw(std::vector<std::uint32_t>& pixels, const std::string& text, int x, int baseline, std::uint32_t colour);
    int Measure(const std::string& text);

    FontFaces faces;
    BoxContent content;
    std::vector<std::string> lines;
    struct Place {
        int x, y, w, h;
    };
    std::vector<Place> buttons;
    int width = 0;
    int height = 0;
};

// Shows the box and waits for the answer: the id of the button chosen, or -1 when no box can
// be shown (no display, no font).
int RunMessageBoxWindow(SDL_Window* owner, const BoxContent& content);
