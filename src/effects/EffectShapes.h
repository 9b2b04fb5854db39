#pragma once
// Shapes and turns the effects share: square boards, the colour of a board at an alpha,
// laying a board's face along a surface normal.
#include "platform/D3DXMath.h"
#include "velokit/PolygonBoard.h"

namespace EffectShapes {

// Corner signs of a square board, in the board's corner order.
constexpr float kSignX[4] = {-1, 1, 1, -1};
constexpr float kSignY[4] = {1, 1, -1, -1};

// Corners (-half, half, 0), (half, half, 0), (half, -half, 0), (-half, -half, 0).
void MakeSquare(Velokit::PolygonBoard& board, float half);
// Every corner moves away from the middle by step in x and in y.
void GrowSquare(Velokit::PolygonBoard& board, float step);
void SetColor(Velokit::PolygonBoard& board, D3DCOLOR color);
// White at the alpha, as every fading board is coloured.
inline D3DCOLOR WhiteAt(int alpha) { return static_cast<D3DCOLOR>(alpha) << 24 | 0xFFFFFFu; }

// Turns the world matrix so that its Z axis points along the normal; before the matrix
// (in its own frame) or after it (about the world's axes, the translation turning too).
void TurnZAlong(D3DXMATRIX& world, const D3DXVECTOR3& normal, bool afterWorld);

inline D3DXVECTOR3 CornerOf(const Velokit::BoardVertex& vertex) { return D3DXVECTOR3(vertex.x, vertex.y, vertex.z); }
inline void SetCorner(Velokit::BoardVertex& vertex, const D3DXVECTOR3& p) {
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
}
inline void MoveCorner(Velokit::BoardVertex& vertex, const D3DXVECTOR3& by) { SetCorner(vertex, CornerOf(vertex) + by); }

inline D3DXVECTOR3 PositionOf(const D3DXMATRIX& world) { return D3DXVECTOR3(world._41, world._42, world._43); }
inline void SetPosition(D3DXMATRIX& world, const D3DXVECTOR3& p) {
    world._41 = p.x;
    world._42 = p.y;
    world._43 = p.z;
}

}  // namespace EffectShapes
