/*
 * Presents a Direct3D 9 device on top of a RenderBackend. Setters check their arguments and record
 * into one DrawState, which a draw hands to the backend together with a DrawGeometry. Draws from
 * caller memory meet in Draw, which checks counts, stride and indices and may drop a small draw
 * that is out of view; DrawKeptTriangles goes straight to the backend with buffers it already
 * holds. A draw is refused while the vertex format is zero, so SetFVF comes first. CreateDevice
 * picks a null or GL backend according to the window.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/ClipVolume.h"
#include "platform/D3D9.h"
#include "platform/Window.h"

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// A state number the caller made up must not index past the table.
template <typename State>
bool InRange(State type, int count) {
    // One unsigned comparison covers both ends: -1 turns into 0xFFFFFFFF and fails just as count
    // itself does.
    return static_cast<unsigned>(type) < static_cast<unsigned>(count);
}

}  // namespace

IDirect3DDevice9::IDirect3DDevice9(RenderBackend* renderBackend, const D3DPRESENT_PARAMETERS& parameters)
    : backend(renderBackend), presentParameters(parameters) {
    // With identity transforms, a draw made before any SetTransform passes its positions through
    // unchanged; all-zero matrices would collapse them to one point.
    state.world = state.view = state.projection = Identity();
    // Direct3D's own defaults for the states the game reads back or relies on.
    DWORD* rs = state.renderStates;
    rs[D3DRS_ZENABLE] = 1;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    DWORD* ts = state.stageStates;
    ts[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    DWORD* ss = state.samplerStates;
    ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
}

IDirect3DDevice9::~IDirect3DDevice9() = default;

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    if (!InRange(type, DrawState::kRenderStateCount)) return E_FAIL;
    state.renderStates[type] = value;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) const {
    if (!InRange(type, DrawState::kRenderStateCount) || value == nullptr) return E_FAIL;
    *value = state.renderStates[type];
    return S_OK;
}

// Only stage 0 and sampler 0 are used by the game.
HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage != 0 || !InRange(type, DrawState::kStageStateCount)) return E_FAIL;
    state.stageStates[type] = value;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler != 0 || !InRange(type, DrawState::kSamplerStateCount)) return E_FAIL;
    state.samplerStates[type] = value;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return E_FAIL;
    // A slot other than these three falls out of the switch and is refused, leaving the state as
    // it was.
    switch (type) {
    case D3DTS_WORLD: state.world = *matrix; return S_OK;
    case D3DTS_VIEW: state.view = *matrix; return S_OK;
    case D3DTS_PROJECTION: state.projection = *matrix; return S_OK;
    }
    return E_FAIL;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const {
    if (matrix == nullptr) return E_FAIL;
    switch (type) {
    case D3DTS_WORLD: *matrix = state.world; return S_OK;
    case D3DTS_VIEW: *matrix = state.view; return S_OK;
    case D3DTS_PROJECTION: *matrix = state.projection; return S_OK;
    }
    return E_FAIL;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (index != 0 || light == nullptr) return E_FAIL;
    state.light0 = *light;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD index, D3DLIGHT9* light) const {
    if (index != 0 || light == nullptr) return E_FAIL;
    *light = state.light0;
    return S_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL enable) {
    if (index != 0) return E_FAIL;
    // BOOL is an integer, so 2 or -1 counts as on just as 1 does.
    state.light0Enabled = enable != 0;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* newMaterial) {
    if (newMaterial == nullptr) return E_FAIL;
    state.material = *newMaterial;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* out) const {
    if (out == nullptr) return E_FAIL;
    *out = state.material;
    return S_OK;
}

// Stores the pointer without taking a reference; the texture's destructor calls ForgetTexture,
// which keeps texture0 from pointing at a dead object. A cube map is still returned by GetTexture
// although its name is recorded as 0.
HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage != 0) return E_FAIL;
    texture0 = texture;
    // The fixed-function program samples 2-D textures only; a cube map on stage 0 reads as none.
    state.texture = texture != nullptr && texture->GetType() == D3DRTYPE_TEXTURE ? texture->GLName() : 0;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) const {
    if (stage != 0 || texture == nullptr) return E_FAIL;
    *texture = texture0;
    if (texture0 != nullptr) texture0->AddRef();
    return S_OK;
}

// Runs from the texture's destructor, before its GL name is deleted. Passing null through
// SetTexture clears the pointer and the recorded name together without touching the dying object.
void IDirect3DDevice9::ForgetTexture(const IDirect3DBaseTexture9* texture) {
    if (texture0 == texture) {
        SetTexture(0, nullptr);
    }
}

void IDirect3DDevice9::RestoreState(const DrawState& saved, IDirect3DBaseTexture9* texture) {
    state = saved;
    // Must follow the assignment, which also overwrites the recorded GL name. Setting the object
    // again derives the name from it, so texture0 and state.texture agree.
    SetTexture(0, texture);
}

HRESULT IDirect3DDevice9::SetFVF(DWORD newFvf) {
    // Positions are required; only the parts the game's two formats use are understood.
    if ((newFvf & D3DFVF_XYZ) == 0 || (newFvf & ~(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0) {
        // The previous format stays in force. FvfSize knows no other parts, so accepting one would
        // make the stride check in Draw count too few bytes.
        return D3DERR_INVALIDCALL;
    }
    state.fvf = newFvf;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* out) const {
    if (out == nullptr) return E_FAIL;
    *out = state.fvf;
    return S_OK;
}

namespace {

// Vertices used by primitiveCount primitives; 0 for an unknown type.
UINT VertexCountFor(D3DPRIMITIVETYPE type, UINT primitiveCount) {
    // Lists spend fresh vertices on each primitive while strips and fans share them: two triangles
    // take 6 vertices as a list but 4 as a strip.
    switch (type) {
    case D3DPT_POINTLIST: return primitiveCount;
    case D3DPT_LINELIST: return primitiveCount * 2;
    case D3DPT_LINESTRIP: return primitiveCount + 1;
    case D3DPT_TRIANGLELIST: return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    }
    return 0;
}

template <typename Index>
bool IndicesWithin(const void* data, UINT count, UINT first, UINT end) {
    const auto* indices = static_cast<const Index*>(data);
    for (UINT i = 0; i < count; ++i) {
        if (indices[i] < first || indices[i] >= end) return false;
    }
    return true;
}

// Few enough vertices that testing them costs less than the draw they may spare.
constexpr UINT kFewVertices = 64;

// A fixed-function draw of a few vertices (an effect's quad off to one side of the camera) that
// lies wholly outside the picture: leaving it out changes no pixel.
bool OutOfSight(const DrawState& state, const DrawGeometry& geometry) {
    // An effect's vertex shader may place vertices anywhere, so a box tested against the
    // fixed-function matrices says nothing about it.
    if (state.effectProgram != 0 || geometry.vertexCount > kFewVertices) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(geometry.vertices);
    D3DXVECTOR3 low;
    // The position leads the vertex, since SetFVF insists on D3DFVF_XYZ, and copying bytes asks
    // nothing of the caller's alignment. Vertex 0 seeds the box, so at least one vertex must
    // exist.
    std::memcpy(&low, bytes, sizeof low);
    D3DXVECTOR3 high = low;
    for (UINT i = 1; i < geometry.vertexCount; ++i) {
        D3DXVECTOR3 p;
        std::memcpy(&p, bytes + std::size_t{i} * geometry.stride, sizeof p);
        low = D3DXVECTOR3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = D3DXVECTOR3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    // Row-vector order: the model-space box goes through world first, then view, then projection.
    ClipVolume seen(D3DXMATRIX(state.world) * D3DXMATRIX(state.view) * D3DXMATRIX(state.projection));
    return !seen.MayShow(low, high);
}

// The smallest stride that holds the format's parts: position, normal and texture coordinates need
// 12 + 12 + 8 = 32 bytes.
UINT FvfSize(DWORD fvf) {
    return ((fvf & D3DFVF_XYZ) ? 12 : 0) + ((fvf & D3DFVF_NORMAL) ? 12 : 0) + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) +
           ((fvf & D3DFVF_TEX1) ? 8 : 0);
}

}  // namespace

// Completes the geometry it is given. With indices, the computed count becomes indexCount and
// vertexCount must already be set; without them, it becomes vertexCount.
HRESULT IDirect3DDevice9::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, DrawGeometry& geometry) {
    UINT count = VertexCountFor(type, primitiveCount);
    // A stride larger than the format is accepted, as padded vertices need. A zero count covers
    // unknown types and empty lists.
    if (count == 0 || state.fvf == 0 || geometry.vertices == nullptr || geometry.stride < FvfSize(state.fvf)) {
        return D3DERR_INVALIDCALL;
    }
    geometry.primitiveType = static_cast<DWORD>(type);
    if (geometry.indices != nullptr) {
        // An index outside the vertices given would read past the caller's memory.
        UINT first = static_cast<UINT>(-geometry.baseVertex);
        // baseVertex is minus the lowest index allowed. With minIndex 10 and 4 vertices, first is
        // 10 and end is 14, so indices 10 to 13 pass.
        UINT end = first + geometry.vertexCount;
        bool inRange = geometry.indexSize == 2 ? IndicesWithin<std::uint16_t>(geometry.indices, count, first, end)
                                               : IndicesWithin<std::uint32_t>(geometry.indices, count, first, end);
        if (!inRange) return D3DERR_INVALIDCALL;
        geometry.indexCount = count;
    } else {
        geometry.vertexCount = count;
    }
    // Needs the final vertexCount, hence its place after both branches. A skipped draw reports
    // success like a drawn one.
    if (OutOfSight(state, geometry)) return S_OK;
    backend->Draw(state, geometry);
    return S_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                          UINT stride) {
    DrawGeometry geometry{0, vertexData, 0, stride, nullptr, 0, 0, 0};
    return Draw(type, primitiveCount, geometry);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                                 UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                                 const void* vertexData, UINT stride) {
    if (indexData == nullptr || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) ||
        vertexData == nullptr || numVertices == 0) {
        return D3DERR_INVALIDCALL;
    }
    // Only the vertices the indices may reach are sent; indices stay absolute.
    DrawGeometry geometry{0, static_cast<const std::uint8_t*>(vertexData) + std::size_t{minIndex} * stride,
                          numVertices, stride, indexData, 0, indexFormat == D3DFMT_INDEX16 ? 2u : 4u,
                          -static_cast<int>(minIndex)};
    // The advanced pointer and the negative baseVertex cancel out: with minIndex 10, index 12
    // selects the third vertex sent, which is the caller's vertex 12.
    return Draw(type, primitiveCount, geometry);
}

// Vertices and indices live in backend buffers, so there is no caller memory for Draw's index and
// visibility checks to read. The caller must keep the indices within vertexCount.
HRESULT IDirect3DDevice9::DrawKeptTriangles(unsigned vertexBuffer, UINT vertexCount, UINT stride,
                                            unsigned indexBuffer, D3DFORMAT indexFormat, UINT firstIndex,
                                            UINT primitiveCount) {
    if (vertexBuffer == 0 || indexBuffer == 0 || primitiveCount == 0 || state.fvf == 0 || stride < FvfSize(state.fvf) ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    UINT indexSize = indexFormat == D3DFMT_INDEX16 ? 2u : 4u;
    // The last field is an offset in bytes: firstIndex 6 becomes 12 with 16-bit indices and 24
    // with 32-bit ones.
    DrawGeometry geometry{D3DPT_TRIANGLELIST, nullptr, vertexCount, stride, nullptr, primitiveCount * 3, indexSize, 0,
                          vertexBuffer, indexBuffer, std::size_t{firstIndex} * indexSize};
    backend->Draw(state, geometry);
    return S_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD, const RECT*, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    // The rectangles are ignored, so a request to clear part of the target is not narrowed to it.
    backend->Clear(flags & D3DCLEAR_TARGET, flags & D3DCLEAR_ZBUFFER, flags & D3DCLEAR_STENCIL, color, z,
                   static_cast<int>(stencil));
    return S_OK;
}

// Draws go to the backend as they are made, so a scene has nothing to open or close.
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
    // The 1280 x 720 mode at 60 Hz stands when SDL video is not running or cannot report the
    // desktop.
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
        // Done before the client area is measured, so a size left at 0 follows the window as it
        // then stands.
        focusWindow->SetFullScreen(true);
    }
    // In a window the back buffer takes the client area's size; full screen, the size asked
    // for. Either way presenting fits it into whatever the window has become.
    RECT client = focusWindow->ClientRect();
    // Width and height are settled separately. A client rectangle starts at 0, 0, so its right and
    // bottom serve as its size.
    int width = parameters->BackBufferWidth != 0 ? static_cast<int>(parameters->BackBufferWidth) : client.right;
    int height = parameters->BackBufferHeight != 0 ? static_cast<int>(parameters->BackBufferHeight) : client.bottom;
    RenderBackend* backend = focusWindow->IsHeadless() ? CreateNullRenderBackend(width, height)
                                                       : CreateGLRenderBackend(focusWindow, width, height);
    if (backend == nullptr) {
        return E_FAIL;
    }
    // The backend's actual size is written back before the device is built, so the caller and the
    // device get the same figures.
    parameters->BackBufferWidth = static_cast<UINT>(backend->Width());
    parameters->BackBufferHeight = static_cast<UINT>(backend->Height());
    *device = new IDirect3DDevice9(backend, *parameters);
    return S_OK;
}

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    return sdkVersion == D3D_SDK_VERSION ? new IDirect3D9() : nullptr;
}
