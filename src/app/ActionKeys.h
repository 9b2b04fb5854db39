#pragma once
// What the player does in play and what he presses for it, as the game names it to him.

enum class Action {
    Walk,
    Jump,
    Swing,  // the closed Skylid's swing, and the open one's guard
    OpenSkylid,
};

// The key's name as the player reads it ("X", "Space", "the arrow keys").
const char* KeyName(Action action);
