#pragma once
#include <memory>

#include "platform/D3DXMath.h"
#include "velokit/CMesh.h"

// Draws a cached mesh with the fixed-function pipeline at world; nothing when it is not loaded.
void DrawMeshAt(const std::weak_ptr<Velokit::CMesh>& mesh, const D3DXMATRIX& world);
