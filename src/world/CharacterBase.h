#pragma once
#include <cstdint>

#include "world/ObjectBase.h"

// A moving character: the boy, clouds, rain-men, insects.
class CharacterBase : public ObjectBase {
public:
    CharacterBase();

    void Update() override {}
    void Draw() override {}
    bool RayTestFrom(const D3DXMATRIX* from, const D3DXVECTOR3* direction, float* outDistance) override;
    // Turns about the own vertical axis toward direction, at most maxDegrees; direction is
    // flattened and normalised in place.
    virtual void TurnToward(D3DXVECTOR3* direction, float maxDegrees);
    // Casts a ray from GetPosition along the direction (a row of world, say) against the stage's
    // collision ground and moves back from a wall so that the start stays gap from it. Floors and
    // ceilings (|normal.y| > 0.5) are no walls; without a stage nothing happens.
    void PushFromStageWall(const D3DXVECTOR3& along, float gap);

    float moveSpeed;
    // Positive downward; a jump sets it negative.
    float fallSpeed;
    std::uint32_t state;
    float height;
    // The world position raised by height; the class refreshes it every update.
    D3DXVECTOR3 center;
};
