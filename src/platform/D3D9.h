#pragma once
// The Direct3D 9 interfaces the game calls, backed by RenderBackend.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ComObject.h"
#include "platform/D3DTypes.h"
#include "platform/RenderBackend.h"
#include "platform/Win32.h"

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x02;
constexpr DWORD D3DCREATE_MULTITHREADED = 0x04;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

enum D3DFORMAT {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_D24S8 = 75,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
};
enum D3DPOOL { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum D3DRESOURCETYPE { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3, D3DRTYPE_CUBETEXTURE = 5 };
enum D3DPRIMITIVETYPE {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Vertex format bits; the game draws 0x112 (meshes) and 0x142 (boards, sprites).
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DMULTISAMPLE_TYPE { D3DMULTISAMPLE_NONE = 0 };
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

enum D3DRENDERSTATETYPE {
    D3DRS_ZENABLE = 7,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35,
    D3DRS_FOGSTART = 36,
    D3DRS_FOGEND = 37,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILFAIL = 53,
    D3DRS_STENCILZFAIL = 54,
    D3DRS_STENCILPASS = 55,
    D3DRS_STENCILFUNC = 56,
    D3DRS_STENCILREF = 57,
    D3DRS_STENCILMASK = 58,
    D3DRS_STENCILWRITEMASK = 59,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_BLENDOP = 171,
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};

enum D3DBLEND {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
};
enum D3DFOGMODE { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DBLENDOP { D3DBLENDOP_ADD = 1, D3DBLENDOP_SUBTRACT = 2, D3DBLENDOP_REVSUBTRACT = 3, D3DBLENDOP_MIN = 4, D3DBLENDOP_MAX = 5 };
enum D3DCULL { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DSHADEMODE { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
enum D3DCMPFUNC { D3DCMP_NEVER = 1, D3DCMP_LESS = 2, D3DCMP_EQUAL = 3, D3DCMP_LESSEQUAL = 4, D3DCMP_GREATER = 5,
                  D3DCMP_NOTEQUAL = 6, D3DCMP_GREATEREQUAL = 7, D3DCMP_ALWAYS = 8 };
enum D3DSTENCILOP { D3DSTENCILOP_KEEP = 1, D3DSTENCILOP_ZERO = 2, D3DSTENCILOP_REPLACE = 3, D3DSTENCILOP_INCRSAT = 4,
                    D3DSTENCILOP_DECRSAT = 5, D3DSTENCILOP_INVERT = 6, D3DSTENCILOP_INCR = 7, D3DSTENCILOP_DECR = 8 };

enum D3DTEXTURESTAGESTATETYPE {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
};
enum D3DTEXTUREOP { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4,
                    D3DTOP_MODULATE2X = 5, D3DTOP_ADD = 7 };
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;

enum D3DSAMPLERSTATETYPE {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,
};
enum D3DTEXTUREADDRESS { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3 };
enum D3DTEXTUREFILTERTYPE { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };

enum D3DTRANSFORMSTATETYPE { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };

constexpr DWORD D3DCLEAR_TARGET = 1;
constexpr DWORD D3DCLEAR_ZBUFFER = 2;
constexpr DWORD D3DCLEAR_STENCIL = 4;

struct D3DLOCKED_RECT {
    int Pitch;
    void* pBits;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

class IDirect3DDevice9;

// Textures keep their texels in memory (A8R8G8B8, rows top-down, v = 0 is the first row) and
// mirror every unlocked level into the device's backend. Each one holds a reference to its device.
class IDirect3DBaseTexture9 : public ComObject {
public:
    DWORD GetLevelCount() const { return levelCount; }
    // Not Direct3D: the backend's texture name (a GL texture, or 0 on a device that draws nothing),
    // so effect code can bind it. Cube textures are GL_TEXTURE_CUBE_MAP, the others GL_TEXTURE_2D.
    unsigned GLName() const { return glName; }
    virtual D3DRESOURCETYPE GetType() const = 0;

protected:
    IDirect3DBaseTexture9(IDirect3DDevice9* owner, DWORD levels, D3DFORMAT textureFormat);
    ~IDirect3DBaseTexture9() override;

    IDirect3DDevice9* device;
    DWORD levelCount;
    D3DFORMAT format;
    unsigned glName = 0;
};

class IDirect3DSurface9;

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    // Not Direct3D: made by D3DXCreateTexture and the D3DX loaders. Levels 0 means the full chain.
    static IDirect3DTexture9* Create(IDirect3DDevice9* device, UINT width, UINT height, UINT levels,
                                     D3DFORMAT format);

    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_TEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);

    // Not Direct3D: the texels of a level, ARGB, rows top-down.
    const std::vector<std::uint32_t>& Texels(UINT level) const { return levels[level].texels; }

private:
    struct Level {
        UINT width;
        UINT height;
        std::vector<std::uint32_t> texels;
    };
    IDirect3DTexture9(IDirect3DDevice9* owner, std::vector<Level> chain, D3DFORMAT textureFormat);
    void Upload(UINT level);

    std::vector<Level> levels;
};

class IDirect3DSurface9 : public ComObject {
public:
    IDirect3DSurface9(IDirect3DTexture9* owner, UINT level);
    ~IDirect3DSurface9() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) const { return texture->GetLevelDesc(level, desc); }
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
        return texture->LockRect(level, locked, rect, flags);
    }
    HRESULT UnlockRect() { return texture->UnlockRect(level); }

private:
    IDirect3DTexture9* texture;
    UINT level;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    // Not Direct3D: six square faces in the order +X, -X, +Y, -Y, +Z, -Z, ARGB rows top-down.
    static IDirect3DCubeTexture9* Create(IDirect3DDevice9* device, UINT edge,
                                         const std::vector<std::uint32_t> (&faces)[6], D3DFORMAT format);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_CUBETEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;

private:
    IDirect3DCubeTexture9(IDirect3DDevice9* owner, UINT edgeLength, DWORD levels, D3DFORMAT textureFormat);
    UINT edge;
};

// Effect programs: UseEffectProgram(program) makes every later draw use that GL program instead of
// the built-in fixed-function one, until UseEffectProgram(0). While it is active the device still
// applies its render states (depth, stencil, blending, culling) but sets no uniforms and binds no
// texture or sampler; it only feeds the vertex attributes at these fixed locations:
//   0 position (vec3), 1 normal (vec3), 2 texcoord0 (vec2), 3 diffuse (vec4 from ARGB, 0..1).
// Attributes the vertex format lacks are left disabled. Effect code binds its own textures (GLName())
// and sets its own uniforms (glProgramUniform*); it leaves depth, blend, stencil and cull state,
// the current program and unit 0 to the device, which remembers what it last gave GL.
class IDirect3DDevice9 : public ComObject {
public:
    IDirect3DDevice9(RenderBackend* backend, const D3DPRESENT_PARAMETERS& parameters);
    ~IDirect3DDevice9() override;

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) const;
    HRESULT LightEnable(DWORD index, BOOL enable);
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT GetMaterial(D3DMATERIAL9* material) const;
    // The device does not hold a reference: a texture unbinds itself when it is freed.
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) const;
    HRESULT SetFVF(DWORD fvf);
    HRESULT GetFVF(DWORD* fvf) const;

    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData, UINT stride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                   const void* indexData, D3DFORMAT indexFormat, const void* vertexData,
                                   UINT stride);

    // Not Direct3D: a triangle list from buffers the backend keeps (RenderBackend::CreateBuffer),
    // primitiveCount triangles from index firstIndex on. The caller has checked that every
    // index names one of its vertexCount vertices.
    HRESULT DrawKeptTriangles(unsigned vertexBuffer, UINT vertexCount, UINT stride, unsigned indexBuffer,
                              D3DFORMAT indexFormat, UINT firstIndex, UINT primitiveCount);

    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Present(const RECT* source, const RECT* dest, HWND overrideWindow, const void* dirtyRegion);

    // Not Direct3D: see "Effect programs" above; 0 goes back to the fixed-function program.
    void UseEffectProgram(unsigned glProgram) { state.effectProgram = glProgram; }
    unsigned EffectProgram() const { return state.effectProgram; }
    // Not Direct3D: the back buffer as top-down RGBA rows, for captures.
    std::vector<std::uint8_t> ReadBackBuffer() { return backend->ReadBackBuffer(); }
    std::vector<std::uint8_t> ReadWindow(int& width, int& height) { return backend->ReadWindow(width, height); }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return presentParameters; }
    RenderBackend& Backend() { return *backend; }
    // Not Direct3D: every state at once, for the sprite batch to save and put back.
    const DrawState& State() const { return state; }
    void RestoreState(const DrawState& saved, IDirect3DBaseTexture9* texture);
    void ForgetTexture(const IDirect3DBaseTexture9* texture);

private:
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, DrawGeometry& geometry);

    std::unique_ptr<RenderBackend> backend;
    D3DPRESENT_PARAMETERS presentParameters;
    DrawState state{};
    IDirect3DBaseTexture9* texture0 = nullptr;
};

class IDirect3D9 : public ComObject {
public:
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    // The window's GL backend for HAL; a headless window gets a device that draws nothing.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);
};

IDirect3D9* Direct3DCreate9(UINT sdkVersion);
