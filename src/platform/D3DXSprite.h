#pragma once
// D3DX's sprite batch: textured rectangles in back-buffer pixels, drawn through the device.
#include "platform/D3D9.h"
#include "platform/D3DXMath.h"

constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x10;

class ID3DXSprite : public ComObject {
public:
    explicit ID3DXSprite(IDirect3DDevice9* device);
    ~ID3DXSprite() override;

    // Saves the device state the batch changes and sets its own: no depth, no culling, no lighting,
    // texture times colour, and source-alpha blending with D3DXSPRITE_ALPHABLEND.
    HRESULT Begin(DWORD flags);
    HRESULT SetTransform(const D3DXMATRIX* transform);
    HRESULT GetTransform(D3DXMATRIX* transform) const;
    // The source rectangle (null: the whole texture) is drawn with its centre point at position
    // (both may be null), then moved by the transform, tinted by colour.
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR color);
    // Puts back the state Begin saved.
    HRESULT End();

private:
    IDirect3DDevice9* device;
    D3DXMATRIX transform;
    bool begun = false;
    DrawState saved{};
    IDirect3DBaseTexture9* savedTexture = nullptr;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
