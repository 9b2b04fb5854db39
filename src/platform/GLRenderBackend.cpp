#include "platform/RenderBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

#include "platform/Window.h"

namespace {

class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {
        SDL_GL_GetDrawableSize(window, &width, &height);
        // Direct3D's clip space: depth from 0 to 1.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        glViewport(0, 0, width, height);
    }
    ~GLRenderBackend() override { SDL_GL_DeleteContext(context); }

    int Width() const override { return width; }
    int Height() const override { return height; }

    void Clear(bool target, bool depth, bool stencil, std::uint32_t argb, float z, int s) override {
        GLbitfield mask = 0;
        if (target) {
            glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                         ((argb >> 24) & 0xFF) / 255.0f);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            glClearDepth(z);
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (stencil) {
            glClearStencil(s);
            glStencilMask(0xFF);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        glDisable(GL_SCISSOR_TEST);
        glClear(mask);
    }

    void Present() override { SDL_GL_SwapWindow(window); }

    std::vector<std::uint8_t> ReadBackBuffer() override {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL reads bottom-up.
        std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> swap(row);
        for (int y = 0; y < height / 2; ++y) {
            std::uint8_t* a = pixels.data() + y * row;
            std::uint8_t* b = pixels.data() + (height - 1 - y) * row;
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
        return pixels;
    }

private:
    SDL_Window* window;
    SDL_GLContext context;
    int width = 0;
    int height = 0;
};

}  // namespace

RenderBackend* CreateGLRenderBackend(HWND window) {
    if (window == nullptr || window->IsHeadless()) {
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window->Handle());
    if (context == nullptr) {
        std::fprintf(stderr, "OpenGL 4.5 core is not available: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->Handle(), context);
    SDL_GL_SetSwapInterval(0);  // presentation does not wait for the retrace
    if (epoxy_gl_version() < 45) {
        std::fprintf(stderr, "OpenGL 4.5 is needed, found %d.%d\n", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return new GLRenderBackend(window->Handle(), context);
}
