#pragma once
// The last picture of the play, kept while it is paused: the paused frames show it instead of
// drawing the world, since drawing moves some things on (the boy's animation, a rain-man's
// pose) and the pause must hold everything as it was.
#include "platform/D3D9.h"

class FrozenPicture {
public:
    FrozenPicture() = default;
    ~FrozenPicture();
    FrozenPicture(const FrozenPicture&) = delete;
    FrozenPicture& operator=(const FrozenPicture&) = delete;

    // After the frame's drawing, before it is shown: keeps a copy of the picture.
    void Take();
    // Inside the open sprite batch: the picture kept, over the whole screen (nothing without one).
    void Draw() const;
    void Release();

private:
    IDirect3DTexture9* texture = nullptr;
    RECT rect{};
};
