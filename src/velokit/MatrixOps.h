#pragma once
// The kit's matrix operations. Angles are degrees, turned into radians with the game's own
// constant (not the exact pi / 180) so that turns match the rest of the game.
#include "platform/D3DXMath.h"

namespace Velokit {

constexpr float kDegreesToRadians = 0.017453f;
constexpr float kRadiansToDegrees = 57.295776f;

// Each applies the new transform in m's own frame: m = transform * m.
void PreTranslate(D3DXMATRIX& m, float x, float y, float z);
void PreRotateX(D3DXMATRIX& m, float degrees);
void PreRotateY(D3DXMATRIX& m, float degrees);
void PreScale(D3DXMATRIX& m, float factor);
// Turns m's axis rows toward the point with world Y as up; the translation row stays.
void LookAt(D3DXMATRIX& m, const D3DXVECTOR3& point);

inline D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }
inline void SetRow(D3DXMATRIX& m, int row, const D3DXVECTOR3& v) {
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

}  // namespace Velokit
