#pragma once
#include "platform/Win32.h"

// Plays the game's sound effects and music by table index.
class SoundManager {
public:
    static SoundManager& Instance();
    void Initialize(HWND window);
    void Release();
};
