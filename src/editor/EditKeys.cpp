#include "editor/EditKeys.h"

#include <algorithm>

#include "app/KeyInput.h"

namespace EditKeys {

namespace {

constexpr float kTurn = 0.087265f;  // 5 degrees

// world = transform x world: the change happens in the placement's own frame.
void PreApply(D3DXMATRIX& world, const D3DXMATRIX& transform) {
    world = transform * world;
}

void PreScale(D3DXMATRIX& world, float scale) {
    D3DXMATRIX transform;
    PreApply(world, *D3DXMatrixScaling(&transform, scale, scale, scale));
}

}  // namespace

void Apply(D3DXMATRIX& world, unsigned allowed) {
    const KeyInput& keys = KeyInput::Instance();
    if (allowed & Move) {
        if (keys.IsHeld('E')) world._42 -= 1;
        if (keys.IsHeld('Q')) world._42 += 1;
        if (keys.IsHeld('A')) world._41 -= 1;
        if (keys.IsHeld('D')) world._41 += 1;
        if (keys.IsHeld('W')) world._43 += 1;
        if (keys.IsHeld('S')) world._43 -= 1;
    }
    if (allowed & Scale) {
        if (keys.IsHeld('Z')) PreScale(world, 0.91f);
        if (keys.IsHeld('X')) PreScale(world, 1.1f);
    }
    D3DXMATRIX transform;
    if (allowed & Turn) {
        if (keys.IsHeld(VK_LEFT)) PreApply(world, *D3DXMatrixRotationY(&transform, kTurn));
        if (keys.IsHeld(VK_RIGHT)) PreApply(world, *D3DXMatrixRotationY(&transform, -kTurn));
    }
    if (allowed & Tilt) {
        if (keys.IsHeld(VK_UP)) PreApply(world, *D3DXMatrixRotationX(&transform, kTurn));
        if (keys.IsHeld(VK_DOWN)) PreApply(world, *D3DXMatrixRotationX(&transform, -kTurn));
    }
}

void StepCount(std::int32_t& value, int down, int up) {
    const KeyInput& keys = KeyInput::Instance();
    if (keys.IsPressed(down)) value = std::max(value - 1, 0);
    if (keys.IsPressed(up)) value += 1;
}

bool EitherPressed(int first, int second) {
    const KeyInput& keys = KeyInput::Instance();
    return keys.IsPressed(first) || keys.IsPressed(second);
}

int Step(int index, int count, int back, int forward, bool wrap) {
    const KeyInput& keys = KeyInput::Instance();
    int last = count - 1;
    if (index > last) return last;
    if (keys.IsPressed(back)) index = index > 0 ? index - 1 : (wrap ? last : 0);
    if (keys.IsPressed(forward)) index = index < last ? index + 1 : (wrap ? 0 : last);
    return index;
}

}  // namespace EditKeys
