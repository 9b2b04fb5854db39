/*
 * Creates, fills and frees a Direct3D texture together with its top-level surface and a record of
 * its size. Both creating methods release the old contents first, so one object can be loaded
 * repeatedly. FillWhite works on whatever texture is currently held, which makes CreateBlank
 * followed by FillWhite a plain white texture.
 */
#include "velokit/CTexture.h"

#include <algorithm>

#include "app/GraphicsDevice.h"

namespace Velokit {

bool CTexture::LoadFromFile(const std::string& file, bool exactSize) {
    Release();
    // Set after Release, which clears path; it stays set even if loading fails.
    path = file;
    UINT size = exactSize ? D3DX_DEFAULT_NONPOW2 : D3DX_DEFAULT;
    if (FAILED(D3DXCreateTextureFromFileEx(GraphicsDevice::Instance().Device(), path.c_str(), size, size,
                                           D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, &info, nullptr, &texture))) {
        return false;
    }
    if (FAILED(texture->GetSurfaceLevel(0, &surface))) {
        return false;
    }
    // info describes the picture in the file, not the texture made from it. A 100 x 60 picture
    // loaded without exactSize gets a 128 x 64 texture, but rect stays 100 x 60.
    rect = RECT{0, 0, static_cast<LONG>(info.Width), static_cast<LONG>(info.Height)};
    return true;
}

bool CTexture::CreateBlank() {
    Release();
    if (FAILED(D3DXCreateTexture(GraphicsDevice::Instance().Device(), 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                 &texture)) ||
        FAILED(texture->GetSurfaceLevel(0, &surface))) {
        return false;
    }
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    // No file supplies info here, so it is filled from the surface; FillWhite takes its extent
    // from it.
    info.Width = desc.Width;
    info.Height = desc.Height;
    info.Format = desc.Format;
    info.MipLevels = texture->GetLevelCount();
    rect = RECT{0, 0, 1, 1};
    return true;
}

bool CTexture::FillWhite() {
    D3DLOCKED_RECT locked;
    if (texture == nullptr || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        return false;
    }
    // Never past the texture itself, whatever info says.
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    UINT height = std::min(info.Height, desc.Height);
    UINT width = std::min(info.Width, desc.Width);
    auto* row = static_cast<std::uint8_t*>(locked.pBits);
    // Rows advance by Pitch in bytes, since a row may be padded beyond its texels.
    for (UINT y = 0; y < height; ++y, row += locked.Pitch) {
        auto* texel = reinterpret_cast<std::uint32_t*>(row);
        for (UINT x = 0; x < width; ++x) {
            texel[x] = 0xFFFFFFFFu;
        }
    }
    texture->UnlockRect(0);
    return true;
}

void CTexture::Release() {
    // GetSurfaceLevel added a reference of its own, so the surface is released separately from the
    // texture.
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    path.clear();
    info = D3DXIMAGE_INFO{};
    rect = RECT{};
}

}  // namespace Velokit
