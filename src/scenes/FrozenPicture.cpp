/*
 * Copies the back buffer into a texture and draws that texture as one sprite. Take creates the
 * texture on first use and refills it later, and Release frees it. A null texture means there is
 * no picture, which Draw and Release both accept.
 */
#include "scenes/FrozenPicture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/GraphicsDevice.h"
#include "platform/D3DXTexture.h"

FrozenPicture::~FrozenPicture() {
    Release();
}

void FrozenPicture::Take() {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    int width = graphics.BackBufferWidth();
    int height = graphics.BackBufferHeight();
    std::vector<std::uint8_t> rgba = graphics.Device()->ReadBackBuffer();
    // The copy loop reads width * height * 4 bytes, so a buffer of another size must stop here.
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return;  // nothing drawn (no device)
    if (texture == nullptr &&
        FAILED(D3DXCreateTexture(graphics.Device(), static_cast<UINT>(width), static_cast<UINT>(height), 1, 0,
                                 D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture))) {
        texture = nullptr;
        return;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by Pitch, since a locked row may be longer than width * 4 bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, from += 4) {
            // Bytes in R, G, B order become 0xFFRRGGBB: 16, 32, 48 gives 0xFF102030.
            row[x] = 0xFF000000u | std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
        }
    }
    texture->UnlockRect(0);
    rect = RECT{0, 0, width, height};
}

void FrozenPicture::Draw() const {
    if (texture == nullptr) return;
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sprite->SetTransform(&identity);
    sprite->Draw(texture, &rect, nullptr, nullptr, 0xFFFFFFFFu);
}

void FrozenPicture::Release() {
    if (texture != nullptr) texture->Release();
    texture = nullptr;
}
