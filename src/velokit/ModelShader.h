#pragma once
// The effect of ordinary meshes (enemies, items, obstacles, the Skylid, the sky): the
// textured material lit by light 0.
#include <limits>
#include <memory>

#include "platform/ClipVolume.h"
#include "platform/D3DXEffect.h"
#include "velokit/CMesh.h"
#include "velokit/CTexture.h"

namespace Velokit {

class ModelShader {
public:
    // Compiles FxFiles/ModelShader.fx; a failure is shown and the game goes on without it.
    void Init();
    // Every subset with technique "Tech"; the caller has set the matrices and light 0. With
    // `seen` (those matrices together) what they cannot show is left out.
    // opacity scales the materials' own alpha.
    void DrawMesh(const CMesh& mesh, const ClipVolume* seen = nullptr, float opacity = 1.0f);
    // The draw every model-shaded object makes: light 0 and the device's view and projection,
    // the object's world matrix, then its mesh (nothing once the reference has expired),
    // without the pieces that lie wholly below the world height hiddenBelow.
    void DrawObject(const D3DXMATRIX& world, const std::weak_ptr<CMesh>& mesh, float opacity = 1.0f,
                    float hiddenBelow = -std::numeric_limits<float>::infinity());
    void Release();

    ID3DXEffect* effect = nullptr;
    CTexture fallbackTexture;
};

}  // namespace Velokit
