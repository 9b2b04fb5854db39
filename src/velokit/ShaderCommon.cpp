#include "velokit/ShaderCommon.h"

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
    if (errors != nullptr) errors->Release();
    return effect;
}

EffectLight ReadLight0() {
    D3DLIGHT9 light{};
    GraphicsDevice::Instance().Device()->GetLight(0, &light);
    return EffectLight{D3DXVECTOR4(light.Direction.x, light.Direction.y, light.Direction.z, light.Range),
                       AsVector(light.Diffuse), AsVector(light.Ambient), AsVector(light.Specular)};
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

void ReleaseEffect(ID3DXEffect*& effect) {
    if (effect != nullptr) {
        effect->Release();
        effect = nullptr;
    }
}

}  // namespace Velokit
