#pragma once
// The kit's texture record: every 2-D picture of the screens and every material texture.
#include <string>

#include "platform/D3DXTexture.h"

namespace Velokit {

class CTexture {
public:
    CTexture() = default;
    ~CTexture() { Release(); }
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // exactSize keeps the picture's size (screen pictures); otherwise it is rounded up to powers of two.
    bool LoadFromFile(const std::string& file, bool exactSize);
    // A 1 x 1 texture, for the shaders' white fallback.
    bool CreateBlank();
    bool FillWhite();
    void Release();

    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* surface = nullptr;
    D3DXIMAGE_INFO info{};
    RECT rect{};
    std::string path;
};

}  // namespace Velokit
