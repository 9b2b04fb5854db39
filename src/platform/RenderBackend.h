#pragma once
// What the device hands to the GPU. The GL backend draws into the window; the null
// backend draws nothing, for logic tests and machines without a display.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/D3DTypes.h"
#include "platform/Win32.h"

// The device's whole state as one draw sees it, indexed by Direct3D's own state numbers.
struct DrawState {
    static constexpr int kRenderStateCount = 256;
    static constexpr int kStageStateCount = 33;
    static constexpr int kSamplerStateCount = 14;

    DWORD renderStates[kRenderStateCount];
    DWORD stageStates[kStageStateCount];  // stage 0
    DWORD samplerStates[kSamplerStateCount];  // sampler 0
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DLIGHT9 light0;
    BOOL light0Enabled;
    D3DMATERIAL9 material;
    DWORD fvf;
    unsigned texture;  // backend name of the 2-D texture on stage 0, 0 for none
    unsigned effectProgram;  // 0: the built-in fixed-function program
};

// Vertices from user memory; indices optional (null: draw the vertices in order). Or both
// from buffers the backend keeps (CreateBuffer): the vertices from the buffer's start, the
// indices from indexOffset bytes in.
struct DrawGeometry {
    DWORD primitiveType;  // D3DPRIMITIVETYPE
    const void* vertices;
    UINT vertexCount;
    UINT stride;
    const void* indices;
    UINT indexCount;
    UINT indexSize;  // 2 or 4
    int baseVertex;  // added to every index
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t indexOffset = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Clear(bool target, bool depth, bool stencil, std::uint32_t argb, float z, int s) = 0;
    virtual void Draw(const DrawState& state, const DrawGeometry& geometry) = 0;
    virtual void Present() = 0;
    // The draws the last presented frame handed to the GPU, quads joined counted as one; 0 for
    // a backend that draws nothing.
    virtual int DrawsLastFrame() const = 0;
    // From the next frame on, the 3-D scene is drawn at this share of the back buffer's size
    // and scaled up to it; 1 draws it at full size.
    virtual void SetSceneScale(float scale) = 0;
    // The rest of the frame (its 2-D screens, HUD and text) is drawn at full size, over the
    // scene scaled up.
    virtual void BeginOverlay() = 0;
    // What is drawn so far may be shaded while the rest of the frame is set up: a hint, at a
    // point of the frame after much of its geometry.
    virtual void HandOver() = 0;
    // The back buffer as top-down RGBA rows.
    virtual std::vector<std::uint8_t> ReadBackBuffer() = 0;
    // The window as the player sees it once presented, bars and all, with its pixel size.
    virtual std::vector<std::uint8_t> ReadWindow(int& width, int& height) = 0;

    // Textures hold ARGB texels, rows top-down. A name of 0 means the backend keeps none.
    // opaque: the alpha channel reads as 1 (X8R8G8B8).
    virtual unsigned CreateTexture(bool cube, int width, int height, int levels, bool opaque) = 0;
    // face -1 for a 2-D texture, 0 to 5 for a cube face.
    virtual void UploadTexture(unsigned name, int face, int level, int width, int height,
                               const std::uint32_t* argb) = 0;
    // Fills every level below 0 from level 0.
    virtual void GenerateMipmaps(unsigned name) = 0;
    virtual void DeleteTexture(unsigned name) = 0;

    // A copy of data that the GPU keeps, for vertices and indices that do not change: drawn
    // from there, they cost no copying per draw. 0 when the backend keeps none.
    virtual unsigned CreateBuffer(const void* data, std::size_t bytes) = 0;
    virtual void DeleteBuffer(unsigned name) = 0;
};

// Null when the window has no display or OpenGL 4.5 is not available. The back buffer is
// width x height whatever the window's size; presenting fits it into the window.
RenderBackend* CreateGLRenderBackend(HWND window, int width, int height);
RenderBackend* CreateNullRenderBackend(int width, int height);
