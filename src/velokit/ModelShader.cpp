/*
 * Draws meshes through one compiled effect. DrawObject sets the light, fog and matrices, then
 * hands the mesh to DrawMesh, which sets texture and colour per subset. Init must come first,
 * since both draw nothing while effect is null.
 */
#include "velokit/ModelShader.h"

#include <cmath>

#include "app/GraphicsDevice.h"
#include "velokit/ShaderCommon.h"

namespace Velokit {

void ModelShader::Init() {
    effect = CompileEffect("FxFiles/ModelShader.fx");
    CreateWhiteFallback(fallbackTexture);
}

// A failed compile leaves no effect: those meshes are then not drawn, the game goes on.
void ModelShader::DrawMesh(const CMesh& mesh, const ClipVolume* seen, float opacity) {
    if (effect == nullptr) return;
    DrawSubsets(*effect, "Tech", mesh, seen, [&](int i) {
        effect->SetTexture("MateDiffuseTex", TextureOrFallback(mesh, i, fallbackTexture));
        D3DXVECTOR4 diffuse = AsVector(mesh.materials[i].Diffuse);
        // diffuse is a copy, so the mesh's material stays unchanged: alpha 0.5 at opacity 0.5
        // draws with 0.25.
        diffuse.w *= opacity;
        effect->SetVector("MateDiffuse", &diffuse);
    });
}

void ModelShader::DrawObject(const D3DXMATRIX& world, const std::weak_ptr<CMesh>& mesh, float opacity,
                             float hiddenBelow) {
    if (effect == nullptr) return;
    EffectLight light = ReadLight0();
    effect->SetVector("LightDir", &light.direction);
    effect->SetVector("LightColor", &light.diffuse);
    effect->SetVector("LightAmbient", &light.ambient);
    SetFog(*effect);
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    D3DXMATRIX view;
    D3DXMATRIX projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    effect->SetMatrix("mP", &projection);
    effect->SetMatrix("mV", &view);
    effect->SetMatrix("mW", &world);
    // Combined in the order world, view, projection, so the volume tests the mesh in its own
    // coordinates.
    ClipVolume seen(world * view * projection);
    // The default of minus infinity means no height limit.
    if (std::isfinite(hiddenBelow)) seen.HideBelow(world, hiddenBelow);
    // The locked pointer keeps the mesh alive until the draw ends.
    if (std::shared_ptr<CMesh> held = mesh.lock()) DrawMesh(*held, &seen, opacity);
}

void ModelShader::Release() {
    ReleaseEffect(effect);
    fallbackTexture.Release();
}

}  // namespace Velokit
