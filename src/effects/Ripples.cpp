#include "effects/Ripples.h"

#include <algorithm>
#include <cmath>

#include "app/GameContext.h"

Ripples::Ripples() {
    spread = 1.0f;
    growth = 0;
    alpha = 255;
    frames = 0;
}

void Ripples::Place(const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    D3DXVECTOR3 z(world(2, 0), world(2, 1), world(2, 2));
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &z, normal);
    float angle = std::acos(std::clamp(D3DXVec3Dot(&z, normal), -1.0f, 1.0f)) * 57.3f;
    if (D3DXVec3LengthSq(&axis) > 0) {
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &axis, angle * 0.017453f);
        world = turn * world;
    }
    world(3, 0) = point->x;
    world(3, 1) = point->y + 0.25f;
    world(3, 2) = point->z;
}

void Ripples::Update() {
    spread += growth;
    growth += 0.003f;
    alpha = std::max(0, alpha - 4);
    if (++frames > 60) GameContext::Instance().objects->Kill(this);
}

void Ripples::Draw() {}
