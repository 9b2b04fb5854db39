/*
 * Writes board corners and colours and turns world matrices for the effects. GrowSquare adds to
 * the corners as they stand, so MakeSquare comes first: half 1 grown by 0.5 puts the corners at
 * 1.5.
 */
#include "effects/EffectShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/PortableMath.h"

namespace EffectShapes {

void MakeSquare(Velokit::PolygonBoard& board, float half) {
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x = kSignX[i] * half;
        board.vertices[i].y = kSignY[i] * half;
        board.vertices[i].z = 0;
    }
}

void GrowSquare(Velokit::PolygonBoard& board, float step) {
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x += kSignX[i] * step;
        board.vertices[i].y += kSignY[i] * step;
    }
}

void SetColor(Velokit::PolygonBoard& board, D3DCOLOR color) {
    for (Velokit::BoardVertex& vertex : board.vertices) vertex.color = color;
}

void TurnZAlong(D3DXMATRIX& world, const D3DXVECTOR3& normal, bool afterWorld) {
    D3DXVECTOR3 z(world._31, world._32, world._33);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &z, &normal);
    // Already along the normal (or straight against it, which lies the same): nothing to turn.
    if (D3DXVec3LengthSq(&axis) == 0) return;
    // The dot product is the cosine only for unit vectors; the clamp keeps a rounding excess over
    // 1 from making the arc cosine NaN.
    float degrees = PortableMath::Acos(std::clamp(D3DXVec3Dot(&z, &normal), -1.0f, 1.0f)) * 57.3f;
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, degrees * 0.017453f);
    world = afterWorld ? world * turn : turn * world;
}

}  // namespace EffectShapes
