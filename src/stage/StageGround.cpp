#include "stage/StageGround.h"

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

// The wet ground reflects the sky. It is opaque: its pictures have no transparent texel.
void StageGround::Draw() const {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    graphics.SetBlending(false);
    Velokit::ShaderManager::Instance().reflection.DrawObject(world, mesh);
    graphics.SetBlending(true);
}
