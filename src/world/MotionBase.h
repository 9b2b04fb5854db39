#pragma once
#include <cstdint>
#include <vector>

#include "platform/D3DXMath.h"

// The procedural pose controller of clouds and rain-men; parts are the owner's part matrices.
class MotionBase {
public:
    using Parts = std::vector<D3DXMATRIX>;

    virtual ~MotionBase() = default;
    virtual void Update(const D3DXMATRIX*, Parts&) {}
    virtual void Change(int, const D3DXMATRIX*, Parts&) {}
    virtual void BeginTransition(const D3DXMATRIX*, Parts&) {}
    virtual void Transition(const D3DXMATRIX*, Parts&) {}

    // The current motion id, with 0x1000 while a transition runs.
    std::uint32_t motion = 0;
    bool reverse = false;
    bool finished = false;
    float time = 0;
    float duration = 0;
    std::vector<D3DXQUATERNION> targetPoses;
    std::vector<D3DXQUATERNION> startPoses;
};
