#pragma once
// What the editors' keys do to the thing they hold and to the numbers they browse.
#include <cstdint>

#include "platform/D3DXMath.h"

namespace EditKeys {

// Which of the held keys act on a placement.
enum Allowed : unsigned {
    Move = 1,   // W/S along z, A/D along x, Q/E up and down, one unit a frame
    Turn = 2,   // Left/Right about its own Y, 5 degrees a frame
    Scale = 4,  // Z smaller, X larger
    Tilt = 8,   // Up/Down about its own X
};
void Apply(D3DXMATRIX& world, unsigned allowed);

// down pressed lowers value by one, not below 0; up pressed raises it.
void StepCount(std::int32_t& value, int down, int up);

bool EitherPressed(int first, int second);
// The index that back and forward (pressed) lead to in a list of count entries (at least one).
// An index left beyond the end of a list that has shrunk goes to the last entry; otherwise the
// steps wrap around the ends or stop at them.
int Step(int index, int count, int back, int forward, bool wrap);

}  // namespace EditKeys
