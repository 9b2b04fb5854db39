#include <SDL.h>

#include <cstring>

#include "platform/D3D9.h"
#include "platform/Window.h"

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

}  // namespace

IDirect3DDevice9::IDirect3DDevice9(RenderBackend* renderBackend, const D3DPRESENT_PARAMETERS& parameters)
    : backend(renderBackend), presentParameters(parameters), world(Identity()), view(Identity()),
      projection(Identity()) {
    // Direct3D's own defaults for the states the game reads back or relies on.
    renderStates[D3DRS_ZENABLE] = 1;
    renderStates[D3DRS_ZWRITEENABLE] = 1;
    renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_LIGHTING] = 1;
    renderStates[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    renderStates[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    renderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    renderStates[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    samplerStates[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    samplerStates[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    samplerStates[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    samplerStates[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    samplerStates[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
}

IDirect3DDevice9::~IDirect3DDevice9() = default;

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state < 0 || state >= kRenderStateCount) return E_FAIL;
    renderStates[state] = value;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const {
    if (state < 0 || state >= kRenderStateCount || value == nullptr) return E_FAIL;
    *value = renderStates[state];
    return S_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    // Only stage 0 is used by the game.
    if (stage != 0 || type < 0 || type >= kStageStateCount) return E_FAIL;
    stageStates[type] = value;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler != 0 || type < 0 || type >= kSamplerStateCount) return E_FAIL;
    samplerStates[type] = value;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return E_FAIL;
    switch (state) {
    case D3DTS_WORLD: world = *matrix; return S_OK;
    case D3DTS_VIEW: view = *matrix; return S_OK;
    case D3DTS_PROJECTION: projection = *matrix; return S_OK;
    }
    return E_FAIL;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
    if (matrix == nullptr) return E_FAIL;
    switch (state) {
    case D3DTS_WORLD: *matrix = world; return S_OK;
    case D3DTS_VIEW: *matrix = view; return S_OK;
    case D3DTS_PROJECTION: *matrix = projection; return S_OK;
    }
    return E_FAIL;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (index != 0 || light == nullptr) return E_FAIL;
    light0 = *light;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light) const {
    if (index != 0 || light == nullptr) return E_FAIL;
    *light = light0;
    return S_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable) {
    if (index != 0) return E_FAIL;
    light0Enabled = enable != 0;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* newMaterial) {
    if (newMaterial == nullptr) return E_FAIL;
    material = *newMaterial;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* out) const {
    if (out == nullptr) return E_FAIL;
    *out = material;
    return S_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD, const RECT*, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    backend->Clear(flags & D3DCLEAR_TARGET, flags & D3DCLEAR_ZBUFFER, flags & D3DCLEAR_STENCIL, color, z,
                   static_cast<int>(stencil));
    return S_OK;
}

HRESULT IDirect3DDevice9::BeginScene() { return S_OK; }
HRESULT IDirect3DDevice9::EndScene() { return S_OK; }

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*) {
    backend->Present();
    return S_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (adapter != D3DADAPTER_DEFAULT || mode == nullptr) return E_FAIL;
    *mode = D3DDISPLAYMODE{1280, 720, 60, D3DFMT_X8R8G8B8};
    SDL_DisplayMode desktop;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode->Width = static_cast<UINT>(desktop.w);
        mode->Height = static_cast<UINT>(desktop.h);
        mode->RefreshRate = static_cast<UINT>(desktop.refresh_rate);
    }
    return S_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE, HWND focusWindow, DWORD,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    if (adapter != D3DADAPTER_DEFAULT || focusWindow == nullptr || parameters == nullptr || device == nullptr) {
        return E_FAIL;
    }
    if (!parameters->Windowed) {
        focusWindow->SetFullScreen(true);
    }
    RenderBackend* backend = nullptr;
    if (focusWindow->IsHeadless()) {
        RECT client = focusWindow->ClientRect();
        backend = CreateNullRenderBackend(client.right, client.bottom);
    } else {
        backend = CreateGLRenderBackend(focusWindow);
    }
    if (backend == nullptr) {
        return E_FAIL;
    }
    // In a window the back buffer takes the client area's size.
    parameters->BackBufferWidth = static_cast<UINT>(backend->Width());
    parameters->BackBufferHeight = static_cast<UINT>(backend->Height());
    *device = new IDirect3DDevice9(backend, *parameters);
    return S_OK;
}

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    return sdkVersion == D3D_SDK_VERSION ? new IDirect3D9() : nullptr;
}
