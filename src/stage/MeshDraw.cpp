/*
 * Holds the mesh for the length of the draw and sets only the world transform; other render states
 * are the caller's.
 */
#include "stage/MeshDraw.h"

#include "app/GraphicsDevice.h"

void DrawMeshAt(const std::weak_ptr<Velokit::CMesh>& mesh, const D3DXMATRIX& world) {
    std::shared_ptr<Velokit::CMesh> locked = mesh.lock();
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    if (locked == nullptr || device == nullptr) return;
    device->SetTransform(D3DTS_WORLD, &world);
    locked->Draw();
}
