#pragma once
// The effect of wet, reflective meshes (the ground of every area, the house, the resting
// place): the lit material mixed with the sky's cube map, and light 0's highlight.
#include <memory>

#include "platform/ClipVolume.h"
#include "platform/D3DXEffect.h"
#include "velokit/CMesh.h"
#include "velokit/CTexture.h"

namespace Velokit {

class ReflectionShader {
public:
    // The reflection strength every object draws with.
    static constexpr float kRefPower = 0.3f;

    // Compiles FxFiles/ReflectionShader.fx and loads the cube map; a failure is shown and the
    // game goes on.
    void Init();
    // Every subset with technique "techReflection"; the caller has set "mWorld" and "refPower".
    // Light 0 and the camera are read here. With `seen` (world, view and projection together)
    // what they cannot show is left out.
    // opacity scales the materials' own alpha.
    void DrawMesh(const CMesh& mesh, const ClipVolume* seen = nullptr, float opacity = 1.0f);
    // The draw every reflective object makes: its world matrix and kRefPower, then its mesh.
    void DrawObject(const D3DXMATRIX& world, const std::weak_ptr<CMesh>& mesh, float opacity = 1.0f);
    void Release();

    ID3DXEffect* effect = nullptr;
    IDirect3DCubeTexture9* cubeTexture = nullptr;
    CTexture fallbackTexture;
};

}  // namespace Velokit
