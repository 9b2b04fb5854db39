#pragma once
#include "items/MeshObstacle.h"

class GoalBeacon;

// The stage's goal: a slowly turning ring of light crystals in a wide sparkle. The boy who
// touches it ends the play.
class GoalObject : public MeshObstacle {
public:
    static constexpr std::uint32_t kId = 0x80400004;

    // The touch sphere is half the mesh's bounding radius.
    GoalObject();
    ~GoalObject() override;

    // Takes the placement and starts the sparkle around it and the column of light over it.
    void Place(const D3DXMATRIX* placement);
    // One degree a frame about its own Y axis.
    void Update() override;
    void Draw() override;
    // Light through its crystals: drawn after the solid things, blended.
    bool Opaque() const override { return false; }

    GoalBeacon* beacon;
};
