/*
 * Builds entrances from a placement and an id, with the marker mesh held weakly, so an entrance
 * does not keep it loaded.
 */
#include "stage/Entrance.h"

#include "velokit/ResourceCache.h"

namespace {
const char* const kMarkerMesh = "Resources/Mesh/AreaObject/entranceMesh.x";
}

Entrance::Entrance() : id(0) {
    D3DXMatrixIdentity(&world);
    mesh = Velokit::ResourceCache::Instance().GetMesh(kMarkerMesh);
}

Entrance::Entrance(const D3DXMATRIX& placement, std::int32_t id) : world(placement), id(id) {
    mesh = Velokit::ResourceCache::Instance().GetMesh(kMarkerMesh);
}
