/*
 * Changes a matrix in place by multiplying on the left, so offsets and turns follow its own axes.
 * With m turned 90 degrees about Y, a PreTranslate of 10 along Z moves it 10 along world X.
 */
#include "velokit/MatrixOps.h"

namespace Velokit {

void PreTranslate(D3DXMATRIX& m, float x, float y, float z) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, x, y, z);
    m = t * m;
}

void PreRotateX(D3DXMATRIX& m, float degrees) {
    D3DXMATRIX r;
    D3DXMatrixRotationX(&r, degrees * kDegreesToRadians);
    m = r * m;
}

void PreRotateY(D3DXMATRIX& m, float degrees) {
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, degrees * kDegreesToRadians);
    m = r * m;
}

void PreScale(D3DXMATRIX& m, float factor) {
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, factor, factor, factor);
    m = s * m;
}

// The new axes have unit length, so any scale in m is lost. The point must not lie straight above
// or below m's position, where up x z vanishes.
void LookAt(D3DXMATRIX& m, const D3DXVECTOR3& point) {
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXVECTOR3 z = point - Row(m, 3);
    D3DXVec3Normalize(&z, &z);
    D3DXVECTOR3 x;
    D3DXVec3Cross(&x, &up, &z);
    D3DXVec3Normalize(&x, &x);
    D3DXVECTOR3 y;
    D3DXVec3Cross(&y, &z, &x);
    D3DXVec3Normalize(&y, &y);
    SetRow(m, 0, x);
    SetRow(m, 1, y);
    SetRow(m, 2, z);
}

}  // namespace Velokit
