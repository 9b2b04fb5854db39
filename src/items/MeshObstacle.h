#pragma once
#include <memory>

#include "velokit/CMesh.h"
#include "world/ObstacleBase.h"

// An obstacle that answers rays and moving spheres with its mesh placed by the world matrix.
class MeshObstacle : public ObstacleBase {
public:
    void Update() override {}
    void Draw() override {}
    bool RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* outDistance) override;
    bool RayTestNormal(const D3DXVECTOR3* origin, D3DXVECTOR3* direction, float* outDistance) override;
    bool RayTestFrom(const D3DXMATRIX* from, const D3DXVECTOR3* direction, float* outDistance) override;
    // Only within reach of the sphere pre-test; on a hit direction becomes the face's world normal.
    bool Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3* direction, float* outDistance) override;
    // Its mesh meets the line from the eye to the point.
    bool BlocksSight(const D3DXVECTOR3& eye, const D3DXVECTOR3& point) override;
    // Drawn first and without blending unless the camera is looking through it.
    bool Opaque() const override { return seeThrough == 0; }

    std::weak_ptr<Velokit::CMesh> mesh;
};
