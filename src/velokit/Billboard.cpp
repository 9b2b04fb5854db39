#include "velokit/Billboard.h"

#include <algorithm>
#include <cmath>

#include "app/GameContext.h"
#include "platform/PortableMath.h"
#include "velokit/MatrixOps.h"

namespace Velokit {

namespace {

const Camera& TheCamera() { return *GameContext::Instance().camera; }

D3DXVECTOR3 FlatForward(const D3DXMATRIX& cameraWorld) {
    D3DXVECTOR3 f = Row(cameraWorld, 2);
    f.y = 0;
    D3DXVec3Normalize(&f, &f);
    return f;
}

}  // namespace

void MakeBillboardMatrix(D3DXMATRIX* out, const D3DXVECTOR3& position) {
    // The position may be out's own translation row (a board re-facing where it stands).
    const D3DXVECTOR3 at = position;
    D3DXMATRIX rotation = TheCamera().view;
    SetRow(rotation, 3, D3DXVECTOR3(0, 0, 0));
    D3DXMatrixInverse(out, nullptr, &rotation);
    SetRow(*out, 3, at);
}

void MakeYAxisBillboard(D3DXMATRIX* out) {
    D3DXMATRIX cameraWorld;
    D3DXMatrixInverse(&cameraWorld, nullptr, &TheCamera().view);
    D3DXVECTOR3 f = FlatForward(cameraWorld);
    const D3DXVECTOR3 boardZ(0, 0, 1);
    float k = std::clamp(D3DXVec3Dot(&f, &boardZ), -1.0f, 1.0f);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &boardZ, &f);
    // Looking straight along Z leaves no axis: the turn is then none or a half turn about Y.
    if (D3DXVec3LengthSq(&axis) == 0) axis = D3DXVECTOR3(0, 1, 0);
    float degrees = PortableMath::Acos(k) * kRadiansToDegrees;
    D3DXMatrixRotationAxis(out, &axis, degrees * kDegreesToRadians);
}

void PointInFrontOfCamera(D3DXVECTOR3* out, float distance) {
    const Camera& camera = TheCamera();
    *out = camera.Position() + FlatForward(camera.world) * distance;
}

}  // namespace Velokit
