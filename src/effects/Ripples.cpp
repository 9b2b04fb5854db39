#include "effects/Ripples.h"

#include <algorithm>
#include <cmath>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "velokit/ResourceCache.h"

namespace {

// Every footstep lays a ring: ask the cache once, so that a missing picture is reported once, not at each step.
std::weak_ptr<Velokit::TextureHolder> RingTexture() {
    static std::weak_ptr<Velokit::TextureHolder> texture =
        Velokit::ResourceCache::Instance().GetTexture("Resources/Texture/ripples.png", 480, 480, 0);
    return texture;
}

// Corner signs of a square board, in the board's corner order.
constexpr float kSignX[4] = {-1, 1, 1, -1};
constexpr float kSignY[4] = {1, 1, -1, -1};
}  // namespace

Ripples::Ripples() {
    board.texture = RingTexture();
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x = kSignX[i];
        board.vertices[i].y = kSignY[i];
    }
    growth = 0;
    frames = 0;
}

void Ripples::Place(const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    D3DXVECTOR3 z(world(2, 0), world(2, 1), world(2, 2));
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &z, normal);
    // Facing the normal already (or straight away from it, which lies the same): nothing to turn.
    if (D3DXVec3LengthSq(&axis) > 0) {
        float degrees = std::acos(std::clamp(D3DXVec3Dot(&z, normal), -1.0f, 1.0f)) * 57.3f;
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &axis, degrees * 0.017453f);
        world = turn * world;
    }
    world(3, 0) = point->x;
    world(3, 1) = point->y + 0.25f;
    world(3, 2) = point->z;
}

void Ripples::Update() {
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x += kSignX[i] * growth;
        board.vertices[i].y += kSignY[i] * growth;
    }
    growth += 0.003f;
    board.alpha = std::max(0, board.alpha - 4);
    board.ApplyAlpha();
    if (++frames > 60) GameContext::Instance().objects->Kill(this);
}

void Ripples::Draw() {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    board.Draw(world);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
