#pragma once
// What the device hands to the GPU. The GL backend draws into the window; the null
// backend draws nothing, for logic tests and machines without a display.
#include <cstdint>
#include <vector>

#include "platform/Win32.h"

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Clear(bool target, bool depth, bool stencil, std::uint32_t argb, float z, int s) = 0;
    virtual void Present() = 0;
    // The back buffer as top-down RGBA rows.
    virtual std::vector<std::uint8_t> ReadBackBuffer() = 0;
};

// Null when the window has no display or OpenGL 4.5 is not available.
RenderBackend* CreateGLRenderBackend(HWND window);
RenderBackend* CreateNullRenderBackend(int width, int height);
