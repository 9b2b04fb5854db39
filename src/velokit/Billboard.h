#pragma once
// World matrices that turn a flat board toward the game's camera.
#include "platform/D3DXMath.h"

namespace Velokit {

// Faces the camera whatever its pitch, placed at the position: the board's X and Y axes lie
// in the screen plane and its -Z side faces the eye.
void MakeBillboardMatrix(D3DXMATRIX* out, const D3DXVECTOR3& position);
// A turn about world Y that points a board's Z axis along the camera's horizontal view;
// no translation, the caller places it.
void MakeYAxisBillboard(D3DXMATRIX* out);
// The point that far ahead of the camera, measured flat, at the camera's height.
void PointInFrontOfCamera(D3DXVECTOR3* out, float distance);

}  // namespace Velokit
