#pragma once
// What the editors' keys do to the numbers they browse, and what the keyboard holds this frame.
#include <cstdint>

namespace EditKeys {

// down pressed lowers value by one, not below 0; up pressed raises it.
void StepCount(std::int32_t& value, int down, int up);

bool EitherPressed(int first, int second);
// The index that back and forward (pressed) lead to in a list of count entries (at least one).
// An index left beyond the end of a list that has shrunk goes to the last entry; otherwise the
// steps wrap around the ends or stop at them.
int Step(int index, int count, int back, int forward, bool wrap);

// A key that went down this frame (not a mouse button), or 0.
int PressedKey();
// Keys are held down and none went down this frame: a hold goes on.
bool Holding();

}  // namespace EditKeys
