/*
 * Keeps texture contents in system memory and mirrors them into backend textures. A 2-D texture
 * holds texels for each level: LockRect hands out a pointer into them and UnlockRect sends the
 * level to the backend, so writes do not show until then. A cube texture uploads its six faces
 * once and keeps no texels. References run from surface to texture to device, so each owner
 * outlives what depends on it.
 */
#include <algorithm>

#include "platform/D3D9.h"

namespace {

// Counts halvings of the longer edge down to 1: 256 x 64 gives 9 levels, and 300 x 200 also gives
// 9, since odd sizes round down.
DWORD FullChainLength(UINT width, UINT height) {
    DWORD levels = 1;
    for (UINT size = std::max(width, height); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

}  // namespace

IDirect3DBaseTexture9::IDirect3DBaseTexture9(IDirect3DDevice9* owner, DWORD levels, D3DFORMAT textureFormat)
    : device(owner), levelCount(levels), format(textureFormat) {
    device->AddRef();
}

IDirect3DBaseTexture9::~IDirect3DBaseTexture9() {
    // The order matters: the device drops its pointer and GL name first, then the name is deleted,
    // and the device is released last because that may destroy it and its backend.
    device->ForgetTexture(this);
    device->Backend().DeleteTexture(glName);
    device->Release();
}

// The base is initialised before the members, so chain.size() is read before the chain is moved
// away. The chain must hold at least one level, which Create ensures.
IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* owner, std::vector<Level> chain, D3DFORMAT textureFormat)
    : IDirect3DBaseTexture9(owner, static_cast<DWORD>(chain.size()), textureFormat), levels(std::move(chain)) {
    glName = device->Backend().CreateTexture(false, static_cast<int>(levels[0].width),
                                             static_cast<int>(levels[0].height), static_cast<int>(levelCount),
                                             format == D3DFMT_X8R8G8B8);
    // Sends the zeroed texels, so the backend's levels have defined contents before the first
    // lock.
    for (UINT level = 0; level < levelCount; ++level) {
        Upload(level);
    }
}

IDirect3DTexture9* IDirect3DTexture9::Create(IDirect3DDevice9* device, UINT width, UINT height, UINT levels,
                                             D3DFORMAT format) {
    constexpr UINT kMaxEdge = 16384;
    if (device == nullptr || width == 0 || height == 0 || width > kMaxEdge || height > kMaxEdge ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)) {
        return nullptr;
    }
    DWORD full = FullChainLength(width, height);
    // Zero levels asks for the full chain, and a request beyond it is cut back: 20 levels for 256
    // x 256 become 9.
    DWORD count = levels == 0 ? full : std::min<DWORD>(levels, full);
    std::vector<Level> chain;
    chain.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        // The shorter edge reaches zero first and is held at 1: level 7 of 256 x 64 is 2 x 1.
        UINT w = std::max(1u, width >> i);
        UINT h = std::max(1u, height >> i);
        chain.push_back(Level{w, h, std::vector<std::uint32_t>(std::size_t{w} * h, 0)});
    }
    return new IDirect3DTexture9(device, std::move(chain), format);
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (level >= levelCount || desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, 0, D3DPOOL_MANAGED, D3DMULTISAMPLE_NONE, 0,
                            levels[level].width, levels[level].height};
    return S_OK;
}

// Makes a new surface on each call. It holds a reference to the texture, and the caller must
// release it.
HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (level >= levelCount || surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(this, level);
    return S_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (level >= levelCount || locked == nullptr) return D3DERR_INVALIDCALL;
    Level& target = levels[level];
    LONG left = 0;
    LONG top = 0;
    if (rect != nullptr) {
        // Right and bottom are exclusive, so they may equal the level's size; empty or inverted
        // rectangles are refused.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            rect->right > static_cast<LONG>(target.width) || rect->bottom > static_cast<LONG>(target.height)) {
            return D3DERR_INVALIDCALL;
        }
        left = rect->left;
        top = rect->top;
    }
    locked->Pitch = static_cast<int>(target.width * 4);
    // The pitch stays that of the whole level even for a partial lock. In a level 64 wide, left 8
    // and top 2 start at texel 2 * 64 + 8 = 136, with a pitch of 256 bytes.
    locked->pBits = target.texels.data() + std::size_t(top) * target.width + left;
    return S_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level >= levelCount) return D3DERR_INVALIDCALL;
    // Sends the whole level, whatever rectangle was locked.
    Upload(level);
    return S_OK;
}

void IDirect3DTexture9::Upload(UINT level) {
    // Face -1 marks a texture that is not a cube; cube faces are numbered 0 to 5.
    device->Backend().UploadTexture(glName, -1, static_cast<int>(level), static_cast<int>(levels[level].width),
                                    static_cast<int>(levels[level].height), levels[level].texels.data());
}

IDirect3DSurface9::IDirect3DSurface9(IDirect3DTexture9* owner, UINT surfaceLevel)
    : texture(owner), level(surfaceLevel) {
    texture->AddRef();
}

IDirect3DSurface9::~IDirect3DSurface9() { texture->Release(); }

IDirect3DCubeTexture9::IDirect3DCubeTexture9(IDirect3DDevice9* owner, UINT edgeLength, DWORD levels,
                                             D3DFORMAT textureFormat)
    : IDirect3DBaseTexture9(owner, levels, textureFormat), edge(edgeLength) {}

IDirect3DCubeTexture9* IDirect3DCubeTexture9::Create(IDirect3DDevice9* device, UINT edge,
                                                     const std::vector<std::uint32_t> (&faces)[6],
                                                     D3DFORMAT format) {
    if (device == nullptr || edge == 0) return nullptr;
    for (const auto& face : faces) {
        // The upload reads edge * edge texels through a bare pointer, so a shorter face would be
        // read past its end.
        if (face.size() != std::size_t{edge} * edge) return nullptr;
    }
    // Only the top level is kept in memory; the backend builds the smaller ones.
    auto* cube = new IDirect3DCubeTexture9(device, edge, FullChainLength(edge, edge), format);
    RenderBackend& backend = device->Backend();
    cube->glName = backend.CreateTexture(true, static_cast<int>(edge), static_cast<int>(edge),
                                         static_cast<int>(cube->levelCount), format == D3DFMT_X8R8G8B8);
    for (int face = 0; face < 6; ++face) {
        backend.UploadTexture(cube->glName, face, 0, static_cast<int>(edge), static_cast<int>(edge),
                              faces[face].data());
    }
    // Must follow the six uploads, since the smaller levels are computed from them.
    backend.GenerateMipmaps(cube->glName);
    return cube;
}

HRESULT IDirect3DCubeTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (level >= levelCount || desc == nullptr) return D3DERR_INVALIDCALL;
    // No level sizes are stored, so they are derived from the edge: 128 at level 3 is 16.
    UINT size = std::max(1u, edge >> level);
    *desc = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, 0, D3DPOOL_MANAGED, D3DMULTISAMPLE_NONE, 0, size, size};
    return S_OK;
}
