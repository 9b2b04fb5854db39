/*
 * Shared groundwork for effect drawing: compiling and releasing effects, and turning the device's
 * fixed-function light and fog into vectors that an effect can take. Light and fog are read from
 * the device at each call, so whatever the scene set last is what the effect gets. A failed
 * compile yields null, which callers have to check before drawing.
 */
#include "velokit/ShaderCommon.h"

#include <cstring>
#include <string>

#include "app/GraphicsDevice.h"
#include "platform/Messages.h"

namespace Velokit {

ID3DXEffect* CompileEffect(const char* path) {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (FAILED(D3DXCreateEffectFromFile(GraphicsDevice::Instance().Device(), path, nullptr, nullptr, 0, nullptr,
                                        &effect, &errors))) {
        // Without any text from the compiler, at least say which file it was.
        std::string text = errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer())
                                             : TranslateFormat("Cannot open %s", {path});
        MessageBoxA(nullptr, text.c_str(), Translate("Shader compile error"), MB_OK);
    }
    // The compiler can hand back a text of warnings even on success, so the buffer is released on
    // both paths.
    if (errors != nullptr) errors->Release();
    return effect;
}

EffectLight ReadLight0() {
    // Zeroed first, so a light that cannot be read gives black and no direction instead of stray
    // values.
    D3DLIGHT9 light{};
    GraphicsDevice::Instance().Device()->GetLight(0, &light);
    return EffectLight{D3DXVECTOR4(light.Direction.x, light.Direction.y, light.Direction.z, light.Range),
                       AsVector(light.Diffuse), AsVector(light.Ambient), AsVector(light.Specular)};
}

EffectFog ReadFog() {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    DWORD on = 0, mode = 0, color = 0, start = 0, end = 0;
    device->GetRenderState(D3DRS_FOGENABLE, &on);
    device->GetRenderState(D3DRS_FOGTABLEMODE, &mode);
    device->GetRenderState(D3DRS_FOGCOLOR, &color);
    device->GetRenderState(D3DRS_FOGSTART, &start);
    device->GetRenderState(D3DRS_FOGEND, &end);
    // Picks one byte of the packed colour and scales it to 0 to 1: for 0xFF8000, shift 16 gives 1,
    // shift 8 gives 128/255, about 0.5, and shift 0 gives 0.
    auto channel = [&](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
    EffectFog fog{D3DXVECTOR4(channel(16), channel(8), channel(0), 1), D3DXVECTOR4(0, 0, 0, 0)};
    // Only linear table fog fills the range; in other modes it stays zero, and its third component
    // tells the effect that fog is off.
    if (on && mode == D3DFOG_LINEAR) {
        float near = 0, far = 0;
        // These render states carry a float's bits in a DWORD, so they are copied and not cast:
        // 100.0f arrives as 0x42C80000, which a cast would turn into about 1.12 billion.
        std::memcpy(&near, &start, sizeof near);
        std::memcpy(&far, &end, sizeof far);
        fog.range = D3DXVECTOR4(near, far, 1, 0);
    }
    return fog;
}

void SetFog(ID3DXEffect& effect) {
    EffectFog fog = ReadFog();
    effect.SetVector("FogColor", &fog.color);
    effect.SetVector("FogRange", &fog.range);
}

D3DXVECTOR4 AsVector(const D3DCOLORVALUE& color) { return D3DXVECTOR4(color.r, color.g, color.b, color.a); }

IDirect3DTexture9* TextureOrFallback(const CMesh& mesh, int material, const CTexture& fallback) {
    IDirect3DTexture9* own = mesh.textures[material].texture;
    return own != nullptr ? own : fallback.texture;
}

void CreateWhiteFallback(CTexture& fallback) {
    fallback.CreateBlank();
    fallback.FillWhite();
}

// Takes the pointer by reference and nulls it, so a second call does nothing and checks for null
// keep working.
void ReleaseEffect(ID3DXEffect*& effect) {
    if (effect != nullptr) {
        effect->Release();
        effect = nullptr;
    }
}

}  // namespace Velokit
