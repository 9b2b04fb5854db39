#pragma once
// The picture the device draws: an offscreen colour, depth and stencil target of the back
// buffer's size. Presenting copies it into the window scaled to fit with its shape kept,
// on black. This is the one step between the game's picture and the window.
#include <cstdint>
#include <vector>

class GLPicture {
public:
    GLPicture(int width, int height);
    ~GLPicture();
    GLPicture(const GLPicture&) = delete;
    GLPicture& operator=(const GLPicture&) = delete;

    bool IsComplete() const;
    int Width() const { return width; }
    int Height() const { return height; }
    // Draws and clears go into the picture from here on.
    void Bind() const;
    // Fills the window's back buffer of the given pixel size: bars black, the picture
    // scaled into the letterbox; the picture stays bound for drawing.
    void PresentTo(int windowWidth, int windowHeight) const;
    // The picture as top-down RGBA rows.
    std::vector<std::uint8_t> Read() const;
    // The window's back buffer as top-down RGBA rows (after PresentTo).
    std::vector<std::uint8_t> ReadWindow(int windowWidth, int windowHeight) const;

private:
    int width;
    int height;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depthStencil = 0;
};
