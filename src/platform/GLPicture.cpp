#include "platform/GLPicture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/GLInfoLog.h"
#include "platform/Letterbox.h"

namespace {

// The window reads bottom-up; the offscreen targets, like the game's pictures, top-down.
std::vector<std::uint8_t> ReadRows(int width, int height, bool bottomUp) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!bottomUp) return pixels;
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

// A BGRA texture's colour is what Mesa's software renderer reads on its fast paths: a smaller
// scene is scaled up by a plain textured quad into a target without depth, and a picture of
// the window's size is copied into it as it stands. Its alpha is kept, which only a blend with
// destination alpha could see (none does). Otherwise the colour has no alpha channel, as the
// X8R8G8B8 back buffer: destination alpha reads 1.
void MakeTarget(int width, int height, bool sampled, unsigned& framebuffer, unsigned& colour, unsigned& depthStencil) {
    glCreateFramebuffers(1, &framebuffer);
    if (sampled) {
        glCreateTextures(GL_TEXTURE_2D, 1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        // An unsized format with BGRA data is what makes Mesa store the texture as BGRA.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTextureParameteri(colour, GL_TEXTURE_MAX_LEVEL, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colour, 0);
    } else {
        glCreateRenderbuffers(1, &colour);
        glNamedRenderbufferStorage(colour, GL_RGB8, width, height);
        glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }
    glCreateRenderbuffers(1, &depthStencil);
    glNamedRenderbufferStorage(depthStencil, GL_DEPTH24_STENCIL8, width, height);
    glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}

void FreeTarget(bool sampled, unsigned framebuffer, unsigned colour, unsigned depthStencil) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    if (sampled) {
        glDeleteTextures(1, &colour);
    } else {
        glDeleteRenderbuffers(1, &colour);
    }
}

// The quad that scales the scene up: corners from the vertex number, the colour straight from
// the scene's texture to the picture. The texture's first row is the scene's top, and the
// clip space has its top up in every target.
const char* const kScaleVertex = R"(#version 450 core
out vec2 place;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    place = corner;
    gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
)";
const char* const kScaleFragment = R"(#version 450 core
layout(binding = 15) uniform sampler2D scene;
in vec2 place;
out vec4 colour;
void main() {
    colour = texture(scene, place);
}
)";

}  // namespace

GLPicture::GLPicture(int w, int h)
    : width(w), height(h), drawWidth(w), drawHeight(h), sceneWidth(w), sceneHeight(h) {
    // The window's own back buffer can stand for the picture only when it draws the same: no
    // alpha (destination alpha reads 1). It has no depth, which keeps the scaling on Mesa's
    // fast path; a draw that needs depth moves the frame to the picture (EmptyStaleDepth).
    auto bits = [](GLenum attachment, GLenum name) {
        GLint size = -1;
        glGetNamedFramebufferAttachmentParameteriv(0, attachment, name, &size);
        return size;
    };
    windowDrawsAlike = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 0 &&
                       bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8;
    // Such a window takes no alpha from the picture: only then may the picture keep one.
    pictureHasAlpha = windowDrawsAlike;
    MakeTarget(width, height, pictureHasAlpha, framebuffer, colour, depthStencil);
    MakeTarget(sceneWidth, sceneHeight, true, sceneFramebuffer, sceneColour, sceneDepthStencil);
    std::string log;
    scaling = BuildProgram(kScaleVertex, kScaleFragment, "The scene's scaling", log);
    if (scaling == 0) std::fprintf(stderr, "%s\n", log.c_str());
    glCreateVertexArrays(1, &scalingCorners);
    glCreateSamplers(1, &scalingSampler);
    glSamplerParameteri(scalingSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(scalingSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(scalingSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(scalingSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Bind(framebuffer, width, height);
}

GLPicture::~GLPicture() {
    glDeleteSamplers(1, &scalingSampler);
    glDeleteVertexArrays(1, &scalingCorners);
    glDeleteProgram(scaling);
    FreeTarget(true, sceneFramebuffer, sceneColour, sceneDepthStencil);
    FreeTarget(pictureHasAlpha, framebuffer, colour, depthStencil);
}

bool GLPicture::IsComplete() const {
    return scaling != 0 && glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
           glCheckNamedFramebufferStatus(sceneFramebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

int GLPicture::ScaledSize(int size, float scale) {
    int scaled = static_cast<int>(std::lround(size * scale));
    return std::clamp(scaled, 1, size);
}

void GLPicture::Bind(unsigned target, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // Direct3D's depth from 0 to 1. The offscreen targets are drawn top-down, as Direct3D's
    // pictures are and as Mesa keeps the window's rows: a picture of the window's size then
    // goes into the window by a plain copy, where one drawn bottom-up had to be drawn again
    // upside down. The window itself is drawn the GL way up.
    glClipControl(target == 0 ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glViewport(0, 0, w, h);
    drawWidth = w;
    drawHeight = h;
}

void GLPicture::BeginFrame(float scale, int windowWidth, int windowHeight) {
    int w = ScaledSize(width, scale);
    int h = ScaledSize(height, scale);
    sceneSmaller = w != width || h != height;
    // A smaller scene is scaled up straight into a window of the picture's size, and the 2-D
    // drawn there, which spares copying the whole picture once more. At full size the picture
    // stays offscreen, so that it comes out the same to the bit whatever the window.
    intoWindow = sceneSmaller && windowDrawsAlike && windowWidth == width && windowHeight == height;
    depthStale = false;
    if (sceneSmaller) {
        // The scene's target is made at its own size: clearing it all is then Mesa's fast clear
        // and the scaling reads no pixel past its edges. The size changes rarely.
        if (w != sceneWidth || h != sceneHeight) {
            FreeTarget(true, sceneFramebuffer, sceneColour, sceneDepthStencil);
            sceneWidth = w;
            sceneHeight = h;
            MakeTarget(sceneWidth, sceneHeight, true, sceneFramebuffer, sceneColour, sceneDepthStencil);
        }
        Bind(sceneFramebuffer, w, h);
    } else {
        Bind(framebuffer, width, height);
    }
}

bool GLPicture::BeginOverlay() {
    if (!sceneSmaller) return false;
    sceneSmaller = false;
    glDisable(GL_SCISSOR_TEST);
    Bind(Target(), width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(scaling);
    glBindTextureUnit(15, sceneColour);
    glBindSampler(15, scalingSampler);
    glBindVertexArray(scalingCorners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // What is drawn after the first 2-D draw must not meet depth left from another frame;
    // the depth is emptied only if such a draw comes (sprites test no depth).
    depthStale = true;
    return true;
}

bool GLPicture::EmptyStaleDepth() {
    if (!depthStale) return false;
    depthStale = false;
    if (intoWindow) {
        // The window has no depth: the rest of the frame is drawn in the picture.
        LeaveWindow();
        Bind(framebuffer, width, height);
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearNamedFramebufferfi(Target(), GL_DEPTH_STENCIL, 0, 1.0f, 0);
    return true;
}

void GLPicture::PresentTo(int windowWidth, int windowHeight) {
    BeginOverlay();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (intoWindow) {
        if (windowWidth == width && windowHeight == height) return;
        // The window changed size during the frame: the picture is still in its lower-left corner.
        LeaveWindow();
    }
    Letterbox box = Letterbox::Fit(width, height, windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Setting the viewport is also what tells some drivers (Mesa) the window changed size.
    glViewport(0, 0, windowWidth, windowHeight);
    // A picture that fills the window leaves no bar to paint: clearing would fill it twice.
    if (box.width != windowWidth || box.height != windowHeight) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // GL's window origin is bottom-left: the box's top edge is measured from the bottom, and
    // the picture's top-down rows are read from its last.
    int bottom = windowHeight - box.y - box.height;
    bool sameSize = box.width == width && box.height == height;
    glBlitNamedFramebuffer(framebuffer, 0, 0, height, width, 0, box.x, bottom, box.x + box.width,
                           bottom + box.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    Bind(framebuffer, width, height);
}

void GLPicture::LeaveWindow() {
    glDisable(GL_SCISSOR_TEST);
    glBlitNamedFramebuffer(0, framebuffer, 0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    intoWindow = false;
}

std::vector<std::uint8_t> GLPicture::Read() {
    BeginOverlay();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target());
    if (intoWindow) {
        glReadBuffer(GL_BACK);
    } else {
        glNamedFramebufferReadBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
    }
    std::vector<std::uint8_t> pixels = ReadRows(width, height, intoWindow);
    // It reads as the X8R8G8B8 back buffer would: opaque.
    if (pictureHasAlpha && !intoWindow) {
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
    return pixels;
}

std::vector<std::uint8_t> GLPicture::ReadWindow(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> pixels = ReadRows(windowWidth, windowHeight, true);
    Bind(Target(), width, height);
    return pixels;
}
