/*
 * Draws a board as two triangles with a texture it holds only weakly, so clearing the cache can
 * take the texture away between draws.
 */
#include "velokit/TexturePolygonBoard.h"

#include "app/GraphicsDevice.h"
#include "velokit/ResourceCache.h"

namespace Velokit {

void TexturePolygonBoard::SetTexture(std::string_view path, UINT width, UINT height, D3DCOLOR colorKey) {
    texture = ResourceCache::Instance().GetTexture(path, width, height, colorKey);
}

void TexturePolygonBoard::Draw(const D3DXMATRIX& world) {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    std::shared_ptr<TextureHolder> held = texture.lock();
    // With the texture gone, null is bound, so the previous board's picture does not show here.
    device->SetTexture(0, held != nullptr ? held->texture : nullptr);
    device->SetTransform(D3DTS_WORLD, &world);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, sizeof(BoardVertex));
}

}  // namespace Velokit
