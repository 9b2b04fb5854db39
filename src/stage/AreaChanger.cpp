/*
 * Builds the area changers, working out the touch radius from the placement.
 */
#include "stage/AreaChanger.h"

#include "velokit/ResourceCache.h"

namespace {
const char* const kMarkerMesh = "Resources/Mesh/AreaObject/areaChanger.x";
}

AreaChanger::AreaChanger() : destinationArea(0), destinationEntrance(0), radius(1.0f) {
    D3DXMatrixIdentity(&world);
    mesh = Velokit::ResourceCache::Instance().GetMesh(kMarkerMesh);
}

AreaChanger::AreaChanger(const D3DXMATRIX& placement, std::int32_t destinationArea, std::int32_t destinationEntrance)
    : world(placement), destinationArea(destinationArea), destinationEntrance(destinationEntrance) {
    // The first row's length is the X scale even when the placement is turned: a scale of 3 gives
    // a radius of 1.5. Changing world later does not update it.
    D3DXVECTOR3 xAxis(world._11, world._12, world._13);
    radius = D3DXVec3Length(&xAxis) * 0.5f;
    mesh = Velokit::ResourceCache::Instance().GetMesh(kMarkerMesh);
}
