#include "stage/StageGround.h"

#include <limits>

#include "app/GraphicsDevice.h"
#include "stage/MeshRay.h"
#include "velokit/ShaderManager.h"

StageGround::StageGround() {
    D3DXMatrixIdentity(&world);
}

bool StageGround::RayDown(const D3DXVECTOR3* origin, float* distanceOut, D3DXVECTOR3* normalOut) const {
    return RayHitMesh(collisionMesh, world, *origin, D3DXVECTOR3(0, -1, 0), distanceOut, normalOut);
}

bool StageGround::RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* distanceOut) const {
    return RayHitMesh(collisionMesh, world, *origin, *direction, distanceOut, nullptr);
}

bool StageGround::RayTestNormal(const D3DXVECTOR3* origin, D3DXVECTOR3* directionInOut, float* distanceOut) const {
    return RayHitMesh(collisionMesh, world, *origin, *directionInOut, distanceOut, directionInOut);
}

// The ground's world only ever moves it (it is the identity), so its heights move alike.
float StageGround::HidesBelow(const D3DXVECTOR3& eye) const {
    std::shared_ptr<Velokit::CMesh> drawn = mesh.lock();
    if (drawn == nullptr || drawn->mesh == nullptr || eye.y >= drawn->lowestOnSides + world._42) {
        return -std::numeric_limits<float>::infinity();
    }
    return drawn->lowest + world._42;
}

// The wet ground reflects the sky. It is opaque: its pictures have no transparent texel.
void StageGround::Draw() const {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    graphics.SetBlending(false);
    Velokit::ShaderManager::Instance().reflection.DrawObject(world, mesh);
    graphics.SetBlending(true);
}
