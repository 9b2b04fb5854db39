#pragma once
// How the held keys move, turn and scale what the designer holds, in both editors: W/S away
// from and toward the camera, A/D to its left and right (each along the world axis nearest that
// way, so that the numbers stay round), Q/E up and down; freely a unit and 5 degrees a frame, or
// in grid steps. G makes moves follow the ground, T steps the grid.
#include <string>

#include "platform/D3DXMath.h"

class PlacementKeys {
public:
    // Which of the held keys act on a placement.
    enum Allowed : unsigned {
        Move = 1,   // W S A D Q E
        Turn = 2,   // Left/Right about its own Y
        Scale = 4,  // Z smaller, X larger
        Tilt = 8,   // Up/Down about its own X
    };
    static constexpr float kGridTurn = 15.0f;  // degrees a grid step turns

    // G and T pressed.
    void Toggle();
    // Once a frame while something is held.
    void Apply(D3DXMATRIX& world, unsigned allowed);
    // One line for the editor's text: how the keys move now.
    std::string Modes() const;
    // The turn, size and height above the ground of a placement, a line each; for none, as
    // many empty lines.
    static std::string Describe(const D3DXMATRIX* world);

    // A horizontal move keeps the height above the ground.
    bool followGround = true;
    // Units a grid step moves; 0 moves freely.
    int gridStep = 0;

private:
    // Whether a held key acts this frame: every frame when free; in a grid, once as it goes
    // down and then, held on, a few times a second.
    bool Acts(int key);

    // Frames each key has been held, by virtual-key code.
    int heldFrames[256] = {};
};
