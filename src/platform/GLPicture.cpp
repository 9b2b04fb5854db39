#include "platform/GLPicture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Letterbox.h"

namespace {

// GL reads bottom-up; the game's pictures are top-down.
std::vector<std::uint8_t> ReadRows(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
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

void MakeTarget(int width, int height, unsigned& framebuffer, unsigned& colour, unsigned& depthStencil) {
    glCreateRenderbuffers(1, &colour);
    // No alpha channel, as the X8R8G8B8 back buffer: destination alpha reads 1.
    glNamedRenderbufferStorage(colour, GL_RGB8, width, height);
    glCreateRenderbuffers(1, &depthStencil);
    glNamedRenderbufferStorage(depthStencil, GL_DEPTH24_STENCIL8, width, height);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}

void FreeTarget(unsigned framebuffer, unsigned colour, unsigned depthStencil) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteRenderbuffers(1, &colour);
}

}  // namespace

GLPicture::GLPicture(int w, int h) : width(w), height(h), drawWidth(w), drawHeight(h) {
    MakeTarget(width, height, framebuffer, colour, depthStencil);
    MakeTarget(width, height, sceneFramebuffer, sceneColour, sceneDepthStencil);
    // The window's own back buffer can stand for the picture only when it draws the same:
    // no alpha (destination alpha reads 1), and depth and stencil as deep.
    auto bits = [](GLenum attachment, GLenum name) {
        GLint size = -1;
        glGetNamedFramebufferAttachmentParameteriv(0, attachment, name, &size);
        return size;
    };
    windowDrawsAlike = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 0 &&
                       bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                       bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
                       bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8;
    Bind(framebuffer, width, height);
}

GLPicture::~GLPicture() {
    FreeTarget(sceneFramebuffer, sceneColour, sceneDepthStencil);
    FreeTarget(framebuffer, colour, depthStencil);
}

bool GLPicture::IsComplete() const {
    return glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
           glCheckNamedFramebufferStatus(sceneFramebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

int GLPicture::ScaledSize(int size, float scale) {
    int scaled = static_cast<int>(std::lround(size * scale));
    return std::clamp(scaled, 1, size);
}

void GLPicture::Bind(unsigned target, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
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
        Bind(sceneFramebuffer, w, h);
    } else {
        Bind(framebuffer, width, height);
    }
}

bool GLPicture::BeginOverlay() {
    if (!sceneSmaller) return false;
    sceneSmaller = false;
    glDisable(GL_SCISSOR_TEST);
    // The linear scaling reads half a pixel past the scene's edges: its last column and row
    // are repeated there, or the picture's right and bottom edges would mix in an older frame.
    int w = drawWidth;
    int h = drawHeight;
    if (w < width) {
        glCopyImageSubData(sceneColour, GL_RENDERBUFFER, 0, w - 1, 0, 0, sceneColour, GL_RENDERBUFFER, 0, w, 0, 0, 1,
                           h, 1);
    }
    if (h < height) {
        glCopyImageSubData(sceneColour, GL_RENDERBUFFER, 0, 0, h - 1, 0, sceneColour, GL_RENDERBUFFER, 0, 0, h, 0,
                           std::min(w + 1, width), 1, 1);
    }
    glBlitNamedFramebuffer(sceneFramebuffer, Target(), 0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                           GL_LINEAR);
    // What is drawn after the first 2-D draw must not meet depth left from another frame;
    // the depth is emptied only if such a draw comes (sprites test no depth).
    depthStale = true;
    Bind(Target(), width, height);
    return true;
}

bool GLPicture::EmptyStaleDepth() {
    if (!depthStale) return false;
    depthStale = false;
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
        glBlitNamedFramebuffer(0, framebuffer, 0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                               GL_NEAREST);
        intoWindow = false;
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
    // GL's window origin is bottom-left: the box's top edge is measured from the bottom.
    int bottom = windowHeight - box.y - box.height;
    bool sameSize = box.width == width && box.height == height;
    glBlitNamedFramebuffer(framebuffer, 0, 0, 0, width, height, box.x, bottom, box.x + box.width,
                           bottom + box.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    Bind(framebuffer, width, height);
}

std::vector<std::uint8_t> GLPicture::Read() {
    BeginOverlay();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target());
    if (intoWindow) {
        glReadBuffer(GL_BACK);
    } else {
        glNamedFramebufferReadBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
    }
    return ReadRows(width, height);
}

std::vector<std::uint8_t> GLPicture::ReadWindow(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> pixels = ReadRows(windowWidth, windowHeight);
    Bind(Target(), width, height);
    return pixels;
}
