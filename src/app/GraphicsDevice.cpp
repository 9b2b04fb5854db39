#include "app/GraphicsDevice.h"

#include <cstring>

#include "app/ZeroFilled.h"

GraphicsDevice& GraphicsDevice::Instance() {
    static GraphicsDevice& graphics = *CreateZeroFilled<GraphicsDevice>();
    return graphics;
}

bool GraphicsDevice::Initialize(HWND window, int width, int height, bool fullScreen) {
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3d == nullptr) {
        return false;
    }
    D3DDISPLAYMODE mode;
    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        return false;
    }
    std::memset(&presentParameters, 0, sizeof presentParameters);
    presentParameters.BackBufferWidth = fullScreen ? static_cast<UINT>(width) : 0;
    presentParameters.BackBufferHeight = fullScreen ? static_cast<UINT>(height) : 0;
    presentParameters.BackBufferFormat = fullScreen ? D3DFMT_X8R8G8B8 : mode.Format;
    presentParameters.BackBufferCount = 2;
    presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = window;
    presentParameters.Windowed = fullScreen ? 0 : 1;
    presentParameters.EnableAutoDepthStencil = 1;
    presentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    presentParameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    const struct {
        D3DDEVTYPE type;
        DWORD flags;
    } attempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE},
    };
    for (const auto& attempt : attempts) {
        if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, window, attempt.flags,
                                             &presentParameters, &device))) {
            return true;
        }
    }
    MessageBoxA(window, "Direct3Dの初期化に失敗", "Direct3D初期化", MB_OK | MB_ICONERROR);
    return false;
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
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);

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
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, FloatBits(-1.0f));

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
    D3DXVECTOR3 normalised(direction);
    D3DXVec3Normalize(&normalised, &normalised);
    light.Direction = normalised;
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
}

void GraphicsDevice::SetBlendForAlpha(bool depthWrite) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite ? 1 : 0);
}

void GraphicsDevice::Release() {
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (direct3d != nullptr) {
        direct3d->Release();
        direct3d = nullptr;
    }
}
