#pragma once
// How the editor draws what it tells the designer: text with a shadow, broken into lines that
// fit, dark panels behind it, and the box round what is held in the world.
#include <string>

#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "velokit/CTexture.h"

class EditScreen {
public:
    static constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
    // What went wrong or needs a look stands out from the rest of the text.
    static constexpr D3DCOLOR kWarning = 0xFFFF9060u;
    static constexpr D3DCOLOR kPanel = 0xB8000000u;
    static constexpr D3DCOLOR kSolidPanel = 0xF0181818u;

    // The panels' picture; before the first frame, never during a draw.
    void Load();

    // text with every line longer than width pixels broken at a space (or, for one long word,
    // where it must).
    static std::string Wrap(const std::string& text, int width);
    // The height of text once wrapped to width.
    static int Height(const std::string& text, int width);

    // Inside the sprite batch: text wrapped to width with its top-left at (x, y); returns the
    // height drawn.
    int Text(const std::string& text, int x, int y, int width, D3DCOLOR color) const;
    void Panel(int x, int y, int width, int height, D3DCOLOR color = kPanel) const;

    // In the world, over everything: the edges of the cube from -half to half in the frame of
    // world, and a line from its place down to the ground.
    static void Outline(const D3DXMATRIX& world, float half);

private:
    Velokit::CTexture panel;
};
