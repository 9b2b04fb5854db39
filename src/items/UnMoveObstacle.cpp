/*
 * Sets up a fixed mesh object from a placement, a mesh path and id bits, and draws it with the
 * reflection shader.
 */
#include "items/UnMoveObstacle.h"

#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"
#include "world/ObjectId.h"

void UnMoveObstacle::Place(const D3DXMATRIX* placement, const std::string& meshPath, std::uint32_t idBits) {
    // Added with OR, so bits the id already holds stay set.
    id |= idBits | ObjectId::LitPass;
    world = *placement;
    std::shared_ptr<Velokit::CMesh>& cached = Velokit::ResourceCache::Instance().GetMesh(meshPath);
    mesh = cached;
    radius = cached->boundingRadius;
}

// Houses and resting places are wet like the ground.
void UnMoveObstacle::Draw() {
    Velokit::ShaderManager::Instance().reflection.DrawObject(world, mesh, Opacity());
}
