/*
 * Draws meshes through the reflection effect. A draw by object sets the world matrix and
 * reflection strength, builds a clip volume and passes on to the mesh draw, which fills in light,
 * fog and camera once and then each material in turn. Both draws do nothing while the effect is
 * null, so a failed compile costs only these meshes. Init has to run before the first draw, and
 * Release leaves the object ready for another Init.
 */
#include "velokit/ReflectionShader.h"

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "velokit/ShaderCommon.h"

namespace Velokit {

void ReflectionShader::Init() {
    effect = CompileEffect("FxFiles/ReflectionShader.fx");
    // A missing cube map leaves the reflection black; nothing else depends on it.
    D3DXCreateCubeTextureFromFile(GraphicsDevice::Instance().Device(), "Resources/Texture/CubeMap.dds", &cubeTexture);
    CreateWhiteFallback(fallbackTexture);
}

void ReflectionShader::DrawMesh(const CMesh& mesh, const ClipVolume* seen, float opacity) {
    if (effect == nullptr) return;
    EffectLight light = ReadLight0();
    effect->SetVector("lightDir", &light.direction);
    effect->SetVector("lightColor", &light.diffuse);
    effect->SetVector("lightAmbient", &light.ambient);
    effect->SetVector("lightSpecular", &light.specular);
    SetFog(*effect);
    const Camera& camera = *GameContext::Instance().camera;
    D3DXVECTOR3 eye = camera.Position();
    // The 12 bytes are the three floats of the eye position.
    effect->SetValue("camPos", &eye, 12);
    effect->SetMatrix("mView", &camera.view);
    effect->SetMatrix("mProj", &camera.projection);

    DrawSubsets(*effect, "techReflection", mesh, seen, [&](int i) {
        const D3DMATERIAL9& material = mesh.materials[i];
        effect->SetTexture("diffuseTex", TextureOrFallback(mesh, i, fallbackTexture));
        effect->SetTexture("cubeTex", cubeTexture);
        D3DXVECTOR4 diffuse = AsVector(material.Diffuse);
        // Only alpha is scaled: a material alpha of 0.8 with opacity 0.5 draws at 0.4, and the
        // mesh's own material stays unchanged.
        diffuse.w *= opacity;
        D3DXVECTOR4 specular = AsVector(material.Specular);
        effect->SetVector("mateDiffuseCol", &diffuse);
        effect->SetVector("mateSpecularCol", &specular);
        effect->SetFloat("mateSpecularPow", material.Power);
    });
}

void ReflectionShader::DrawObject(const D3DXMATRIX& world, const std::weak_ptr<CMesh>& mesh, float opacity) {
    if (effect == nullptr) return;
    effect->SetMatrix("mWorld", &world);
    effect->SetFloat("refPower", kRefPower);
    const Camera& camera = *GameContext::Instance().camera;
    // Row vectors multiply from the left, so world comes first; the product takes points from the
    // mesh's own space straight to clip space.
    ClipVolume seen(world * camera.view * camera.projection);
    // The lock keeps the mesh alive for the whole draw; an expired one draws nothing.
    if (std::shared_ptr<CMesh> held = mesh.lock()) DrawMesh(*held, &seen, opacity);
}

void ReflectionShader::Release() {
    ReleaseEffect(effect);
    if (cubeTexture != nullptr) {
        cubeTexture->Release();
        cubeTexture = nullptr;
    }
    fallbackTexture.Release();
}

}  // namespace Velokit
