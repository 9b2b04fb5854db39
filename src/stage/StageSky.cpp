#include "stage/StageSky.h"

#include "stage/MeshDraw.h"

StageSky::StageSky() {
    D3DXMatrixIdentity(&world);
}

void StageSky::Draw() const {
    DrawMeshAt(mesh, world);
}
