#include "items/UnMoveObstacle.h"

#include "stage/MeshDraw.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectId.h"

void UnMoveObstacle::Place(const D3DXMATRIX* placement, const std::string& meshPath, std::uint32_t idBits) {
    id |= idBits | ObjectId::LitPass;
    world = *placement;
    std::shared_ptr<Velokit::CMesh>& cached = Velokit::ResourceCache::Instance().GetMesh(meshPath);
    mesh = cached;
    radius = cached->boundingRadius;
}

void UnMoveObstacle::Draw() {
    DrawMeshAt(mesh, world);
}
