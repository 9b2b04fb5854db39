#pragma once
// One shared texture of the resource cache: the holder owns the reference and lets it go
// when the last shared owner does.
#include "platform/D3D9.h"

namespace Velokit {

class TextureHolder {
public:
    explicit TextureHolder(IDirect3DTexture9* owned) : texture(owned) {}
    ~TextureHolder() {
        if (texture != nullptr) texture->Release();
    }
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;

    IDirect3DTexture9* texture;
};

}  // namespace Velokit
