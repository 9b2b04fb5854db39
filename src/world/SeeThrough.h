#pragma once
// What stands between the play camera's eye and the boy fades while it is there, and comes back
// once it has moved out of the way: a low cloud, a rain-man, a house or a shelter.
#include "platform/D3DXMath.h"

class ObjectManager;

class SeeThrough {
public:
    // Frames to fade all the way, and to come back.
    static constexpr int kFadeFrames = 8;

    // Once a frame after the camera has moved. boy is the boy's centre; his feet and head are
    // looked at too. Without a boy (null) everything comes back.
    static void Update(const ObjectManager& objects, const D3DXVECTOR3& eye, const D3DXVECTOR3* boy);
};
