#pragma once
#include <cstddef>

#include "effects/PathLight.h"

// A zigzag bolt under a rain cloud: it grows for 9 to 19 frames, forking now and then, while
// every piece fades; laid in its own frame, so it drifts with the cloud.
class ThunderLight : public PathLight {
public:
    ThunderLight();
    // The first bolt makes the memory of all the bolts that storming clouds keep alive at once.
    static void* operator new(std::size_t bytes);

    // The bolt starts at offset from the position; its cloud then sets the drift.
    void Start(const D3DXVECTOR3& position, const D3DXVECTOR3& offset);
    void Update() override;

    D3DXVECTOR3 heading;
    int branchCounter;
    D3DXVECTOR3 driftDirection;
    float driftSpeed;
};
