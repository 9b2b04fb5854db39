/*
 * Owns the Direct3D 9 device, its sprite and two fonts, and sets the states the game draws with.
 * Initialize must succeed before the other calls, which use the device unchecked, apart from
 * Release. SetDefaultStates lays down a baseline, and SetBlendForAlpha, SetBlending and SetFog
 * change parts of it. A state stays on the device until it is set again, so whoever changes one
 * also changes it for the draws that follow.
 */
#include "app/GraphicsDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/ZeroFilled.h"
#include "platform/Messages.h"
#include "velokit/CTexture.h"

GraphicsDevice& GraphicsDevice::Instance() {
    static GraphicsDevice& graphics = *CreateZeroFilled<GraphicsDevice>();
    return graphics;
}

bool GraphicsDevice::Initialize(HWND window, int width, int height, bool fullScreen) {
    sceneScale = 1;
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d == nullptr) {
        return false;
    }
    D3DDISPLAYMODE mode;
    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        return false;
    }
    std::memset(&presentParameters, 0, sizeof presentParameters);
    // In windowed mode a zero size makes Direct3D take the window's client area, and the format
    // follows the desktop's. Full screen needs a definite size and format.
    presentParameters.BackBufferWidth = fullScreen ? static_cast<UINT>(width) : 0;
    presentParameters.BackBufferHeight = fullScreen ? static_cast<UINT>(height) : 0;
    presentParameters.BackBufferFormat = fullScreen ? D3DFMT_X8R8G8B8 : mode.Format;
    presentParameters.BackBufferCount = 2;
    presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = window;
    presentParameters.Windowed = fullScreen ? 0 : 1;
    presentParameters.EnableAutoDepthStencil = 1;
    // Eight stencil bits sit beside the depth. GameApp::RunFrame clears the stencil too, and
    // Direct3D 9 refuses that clear on a buffer without one.
    presentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Present doesn't wait for the screen's refresh; the pace comes from the sleep in
    // GameApp::RunFrame.
    presentParameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    // Tried in order, first success wins: hardware vertex processing, then software, then the slow
    // reference device. D3DCREATE_FPU_PRESERVE keeps Direct3D from lowering the thread's
    // floating-point precision, which would touch the game's own double arithmetic.
    const struct {
        D3DDEVTYPE type;
        DWORD flags;
    } attempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE},
    };
    // Cleared first, so that the null test after the loop tells whether one of the attempts
    // worked.
    device = nullptr;
    for (const auto& attempt : attempts) {
        if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, window, attempt.flags,
                                             &presentParameters, &device))) {
            break;
        }
    }
    if (device == nullptr) {
        MessageBoxA(window, Translate("The graphics device could not be created."), Translate("Graphics"),
                    MB_OK | MB_ICONERROR);
        return false;
    }
    D3DXCreateSprite(device, &sprite);
    D3DXCreateFontA(device, 24, 12, 0, 1, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, "ＭＳ Ｐゴシック", &font);
    // A width of 0 lets the system pick the one that suits the height, where the font above is
    // held to 12.
    D3DXCreateFontA(device, 34, 0, FW_BOLD, 1, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, "DejaVu Sans", &menuFont);
    return true;
}

static DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void GraphicsDevice::SetDefaultStates() {
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(D3DRS_STENCILENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // A scaled world matrix stretches the normals as well; without this the lighting would change
    // with a model's size.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Alpha is blended with factors of its own, so that coverage adds up: 0.5 drawn over 0.5
    // stores 0.5 + 0.5 * 0.5 = 0.75. The colour's factors would store 0.5.
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);

    // Texture and diffuse are multiplied in both alpha and colour, so a diffuse alpha of 0.5
    // halves the texture's own.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);

    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // Picks mipmaps one level finer than the distance calls for, which keeps textures sharper.
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, FloatBits(-1.0f));

    // Holds only until GameContext::Initialize sets its own light, since both write light 0.
    SetDirectionalLight(D3DXVECTOR3(0.5f, -1.0f, 0.3f), D3DCOLORVALUE{1, 1, 1, 1}, D3DCOLORVALUE{0, 0, 0, 1},
                        D3DCOLORVALUE{1, 1, 1, 1});

    device->SetRenderState(D3DRS_SPECULARENABLE, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
}

void GraphicsDevice::SetDirectionalLight(const D3DVECTOR& direction, const D3DCOLORVALUE& diffuse,
                                         const D3DCOLORVALUE& ambient, const D3DCOLORVALUE& specular) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = diffuse;
    light.Ambient = ambient;
    light.Specular = specular;
    // Callers may pass a direction of any length but zero: (0.5, -1, 0.3) is about 1.16 long and
    // is brought to 1 here.
    D3DXVECTOR3 normalised(direction);
    D3DXVec3Normalize(&normalised, &normalised);
    light.Direction = normalised;
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
}

// Without depth writes, a see-through surface doesn't hide what is drawn behind it later. Blending
// itself is switched by SetBlending, not here.
void GraphicsDevice::SetBlendForAlpha(bool depthWrite) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite ? 1 : 0);
}

void GraphicsDevice::SetBlending(bool on) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
}

void GraphicsDevice::SetFog(bool on, const D3DCOLORVALUE& color, float start, float end) {
    device->SetRenderState(D3DRS_FOGENABLE, on ? 1 : 0);
    // Turning the fog off leaves its colour and distances on the device, where they have no effect
    // until it is on again.
    if (!on) return;
    // Clamping keeps a channel above 1 from spilling into its neighbour's bits; 0.5 becomes 127.5
    // and rounds to 128.
    auto channel = [](float c) { return static_cast<DWORD>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b));
    // Linear fog is absent up to start and complete from end on.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
    device->SetRenderState(D3DRS_FOGEND, FloatBits(end));
}

// Has to run between the sprite's Begin and End, as ID3DXSprite demands. A missing texture draws
// nothing, and a null sourceRect means the texture's own rectangle.
void GraphicsDevice::DrawSprite(const Velokit::CTexture* texture, const D3DXVECTOR2& position,
                                const RECT* sourceRect, const D3DXVECTOR2* scale) {
    if (texture == nullptr || texture->texture == nullptr) {
        return;
    }
    const RECT& rect = sourceRect != nullptr ? *sourceRect : texture->rect;
    float w = static_cast<float>(rect.right - rect.left);
    float h = static_cast<float>(rect.bottom - rect.top);
    float diagonal = std::sqrt(w * w + h * h);
    if (diagonal == 0) {
        return;  // an empty rectangle has no size to scale to
    }
    // Brings the rectangle's diagonal to 100 units whatever its size: 300 x 400 has a diagonal of
    // 500, so f is 0.2 and it is drawn 60 x 80. The caller's scale multiplies that.
    float f = 100 / diagonal;
    D3DXMATRIX transform;
    D3DXMatrixScaling(&transform, f, f, 0);
    if (scale != nullptr) {
        D3DXMATRIX scaling;
        D3DXMatrixScaling(&scaling, scale->x, scale->y, 0);
        transform = scaling * transform;
    }
    // Added after the scaling, so position is not scaled along with the picture.
    transform._41 += position.x;
    transform._42 += position.y;
    sprite->SetTransform(&transform);
    sprite->Draw(texture->texture, &rect, nullptr, nullptr, 0xFFFFFFFFu);
}

// What was made from the device goes before it, and the device before direct3d. Each pointer is
// nulled, so a second call does nothing.
void GraphicsDevice::Release() {
    if (sprite != nullptr) {
        sprite->Release();
        sprite = nullptr;
    }
    if (font != nullptr) {
        font->Release();
        font = nullptr;
    }
    if (menuFont != nullptr) {
        menuFont->Release();
        menuFont = nullptr;
    }
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (direct3d != nullptr) {
        direct3d->Release();
        direct3d = nullptr;
    }
}

void GraphicsDevice::HandOver() {
    device->Backend().HandOver();
}

// Needs a created device; Initialize sets just the field, as there is no backend yet at that
// point.
void GraphicsDevice::SetSceneScale(float scale) {
    sceneScale = scale;
    device->Backend().SetSceneScale(scale);
}
