/*
 * Draws textured rectangles in back-buffer pixels by sending each one straight to the device as
 * two triangles. Begin records the device's draw state and stage 0 texture and sets up 2-D
 * drawing, Draw relies on that setup, and End puts the recorded state back. The begun flag
 * enforces this order: Draw and End fail outside a batch, and Begin fails inside one. The
 * transform belongs to the sprite and not to the batch, so it survives from one Begin to the next.
 */
#include "platform/D3DXSprite.h"

// Holds a reference on the device for the sprite's lifetime. The transform must be set to identity
// here, as a default matrix is all zero and would collapse the sprites to a point.
ID3DXSprite::ID3DXSprite(IDirect3DDevice9* owner) : device(owner) {
    device->AddRef();
    D3DXMatrixIdentity(&transform);
}

ID3DXSprite::~ID3DXSprite() {
    // A batch still open is closed first, while the device reference is held, so the saved state
    // goes back and the saved texture is released.
    if (begun) End();
    device->Release();
}

HRESULT ID3DXSprite::Begin(DWORD flags) {
    // A nested Begin would overwrite the saved state with the sprite's own settings, and End could
    // no longer bring back the caller's.
    if (begun) return D3DERR_INVALIDCALL;
    begun = true;
    // Sprites are the 2-D screens: sharp at full size over a scene that may be drawn smaller.
    device->Backend().BeginOverlay();
    // Must come before the first Set call below, or the snapshot would contain sprite settings.
    saved = device->State();
    // The reference obtained here is held until End releases it.
    device->GetTexture(0, &savedTexture);

    const D3DPRESENT_PARAMETERS& back = device->PresentParameters();
    float width = static_cast<float>(back.BackBufferWidth);
    float height = static_cast<float>(back.BackBufferHeight);
    // Back-buffer pixels, y down, onto clip space.
    D3DXMATRIX pixels(2 / width, 0, 0, 0, 0, -2 / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    // For an 800 by 600 back buffer, pixel (0, 0) lands on (-1, 1) and pixel (400, 300) on (0, 0).
    // Depth passes through unchanged.
    device->SetTransform(D3DTS_PROJECTION, &pixels);
    device->UseEffectProgram(0);
    // Has to match the Vertex struct in Draw: three position floats, a packed colour and one pair
    // of texture coordinates.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);

    // Without depth testing, later sprites cover earlier ones, so the order of Draw calls is the
    // stacking order.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    // A transform that mirrors a sprite reverses its winding; without this setting it could
    // vanish.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    bool blend = (flags & D3DXSPRITE_ALPHABLEND) != 0;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend ? 1 : 0);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    // The blend factors are set in either case but take effect only when blending is enabled
    // above.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 0);

    // Multiplies texture by vertex colour, so 0xFFFFFFFF draws the texture unchanged and a lower
    // alpha fades it.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // Keeps linear filtering at the border from mixing in texels of the opposite edge.
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
    return S_OK;
}

// Takes a copy that applies from the next Draw on; rectangles already drawn are unaffected.
HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* newTransform) {
    if (newTransform == nullptr) return D3DERR_INVALIDCALL;
    transform = *newTransform;
    return S_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* out) const {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = transform;
    return S_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                          const D3DXVECTOR3* position, D3DCOLOR color) {
    D3DSURFACE_DESC desc;
    // The null test must precede GetLevelDesc, which supplies the size used below.
    if (!begun || texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc))) return D3DERR_INVALIDCALL;
    RECT rect = source != nullptr ? *source : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    D3DXVECTOR3 origin = position != nullptr ? *position : D3DXVECTOR3();
    // With position (100, 50) and centre (16, 16) the top-left corner lands at (84, 34), so the
    // centre point sits exactly on position.
    if (center != nullptr) origin -= *center;
    float x0 = origin.x;
    float y0 = origin.y;
    float x1 = x0 + static_cast<float>(rect.right - rect.left);
    float y1 = y0 + static_cast<float>(rect.bottom - rect.top);
    // Source pixels become fractions of the top level: columns 64 to 128 of a 256-wide texture
    // give u from 0.25 to 0.5.
    float u0 = static_cast<float>(rect.left) / static_cast<float>(desc.Width);
    float v0 = static_cast<float>(rect.top) / static_cast<float>(desc.Height);
    float u1 = static_cast<float>(rect.right) / static_cast<float>(desc.Width);
    float v1 = static_cast<float>(rect.bottom) / static_cast<float>(desc.Height);
    // Corners run clockwise from the top left, so the fan forms triangles 0-1-2 and 0-2-3. The
    // field order must follow the vertex format set in Begin.
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
        float u, v;
    } quad[4] = {{x0, y0, origin.z, color, u0, v0},
                 {x1, y0, origin.z, color, u1, v0},
                 {x1, y1, origin.z, color, u1, v1},
                 {x0, y1, origin.z, color, u0, v1}};
    // Set on each call, since the transform may have changed since the last rectangle.
    device->SetTransform(D3DTS_WORLD, &transform);
    device->SetTexture(0, texture);
    return device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex));
}

HRESULT ID3DXSprite::End() {
    if (!begun) return D3DERR_INVALIDCALL;
    begun = false;
    device->RestoreState(saved, savedTexture);
    if (savedTexture != nullptr) {
        // Balances the reference taken in Begin, and only after RestoreState has used the texture.
        // Clearing the pointer leaves nothing stale for the next batch.
        savedTexture->Release();
        savedTexture = nullptr;
    }
    return S_OK;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (device == nullptr || sprite == nullptr) return D3DERR_INVALIDCALL;
    *sprite = new ID3DXSprite(device);
    return S_OK;
}
