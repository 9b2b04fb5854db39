#include "platform/GLPicture.h"

#include <epoxy/gl.h>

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

}  // namespace

GLPicture::GLPicture(int w, int h) : width(w), height(h) {
    glCreateRenderbuffers(1, &colour);
    // No alpha channel, as the X8R8G8B8 back buffer: destination alpha reads 1.
    glNamedRenderbufferStorage(colour, GL_RGB8, width, height);
    glCreateRenderbuffers(1, &depthStencil);
    glNamedRenderbufferStorage(depthStencil, GL_DEPTH24_STENCIL8, width, height);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    Bind();
}

GLPicture::~GLPicture() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteRenderbuffers(1, &colour);
}

bool GLPicture::IsComplete() const {
    return glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLPicture::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void GLPicture::PresentTo(int windowWidth, int windowHeight) const {
    Letterbox box = Letterbox::Fit(width, height, windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Setting the viewport is also what tells some drivers (Mesa) the window changed size.
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's window origin is bottom-left: the box's top edge is measured from the bottom.
    int bottom = windowHeight - box.y - box.height;
    bool sameSize = box.width == width && box.height == height;
    glBlitNamedFramebuffer(framebuffer, 0, 0, 0, width, height, box.x, bottom, box.x + box.width,
                           bottom + box.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    Bind();
}

std::vector<std::uint8_t> GLPicture::Read() const {
    glNamedFramebufferReadBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    return ReadRows(width, height);
}

std::vector<std::uint8_t> GLPicture::ReadWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> pixels = ReadRows(windowWidth, windowHeight);
    Bind();
    return pixels;
}
