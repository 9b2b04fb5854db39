#pragma once
// What the model and reflection shaders do alike.
#include "platform/ClipVolume.h"
#include "platform/D3DXEffect.h"
#include "velokit/CMesh.h"
#include "velokit/CTexture.h"

namespace Velokit {

// Null when the file does not compile; the compiler's text is then shown.
ID3DXEffect* CompileEffect(const char* path);

// Light 0 of the device as the effects take it.
struct EffectLight {
    D3DXVECTOR4 direction;  // x, y, z and the light's range
    D3DXVECTOR4 diffuse;
    D3DXVECTOR4 ambient;
    D3DXVECTOR4 specular;
};
EffectLight ReadLight0();

// The device's linear fog as the effects take it: its colour, and start, end and 1 in the
// range while the fog is on (0 when it is off).
struct EffectFog {
    D3DXVECTOR4 color;
    D3DXVECTOR4 range;
};
EffectFog ReadFog();
void SetFog(ID3DXEffect& effect);

D3DXVECTOR4 AsVector(const D3DCOLORVALUE& color);
// The material's own texture, or the white fallback when it has none.
IDirect3DTexture9* TextureOrFallback(const CMesh& mesh, int material, const CTexture& fallback);
void CreateWhiteFallback(CTexture& fallback);

// One Begin/End and pass 0 around every subset of the mesh; setMaterial(i) sets material i's
// parameters, which are then committed before subset i is drawn. With `seen`, the transform
// the effect puts the mesh through, the faces it cannot show are left out.
template <typename SetMaterial>
void DrawSubsets(ID3DXEffect& effect, const char* technique, const CMesh& mesh, const ClipVolume* seen,
                 SetMaterial setMaterial) {
    effect.SetTechnique(technique);
    effect.Begin(nullptr, 0);
    effect.BeginPass(0);
    for (int i = 0; i < mesh.materialCount; ++i) {
        setMaterial(i);
        effect.CommitChanges();
        mesh.mesh->DrawSubset(static_cast<DWORD>(i), seen);
    }
    effect.EndPass();
    effect.End();
}
void ReleaseEffect(ID3DXEffect*& effect);

}  // namespace Velokit
