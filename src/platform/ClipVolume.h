#pragma once
// What a world x view x projection transform can show: the six sides of Direct3D's clip
// volume (-w <= x, y <= w, 0 <= z <= w), turned back into the model's own coordinates.
#include "platform/D3DXMath.h"

class ClipVolume {
public:
    explicit ClipVolume(const D3DXMATRIX& worldViewProjection);

    // False only when the whole box lies beyond one side, with room for the rounding of the
    // GPU's own transform: then no pixel of anything inside it can show.
    bool MayShow(const D3DXVECTOR3& low, const D3DXVECTOR3& high) const;
    // One more side: nothing wholly below the world height shows (what the ground hides, say).
    // world places the model, as in the transform given.
    void HideBelow(const D3DXMATRIX& world, float height);
    // Where the eye of a perspective transform is, in the model's own coordinates: the point it
    // takes to clip x = y = w = 0. False for a transform with no such point (a parallel one).
    bool Viewer(D3DXVECTOR3& out) const {
        out = viewer;
        return hasViewer;
    }

private:
    // A side as a.x * x + a.y * y + a.z * z + b, at least 0 inside.
    struct Side {
        float a[3];
        float b;
    };
    Side sides[7];
    int sideCount = 6;
    D3DXVECTOR3 viewer;
    bool hasViewer = false;
};
