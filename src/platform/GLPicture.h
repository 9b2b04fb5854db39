#pragma once
// The picture the device draws: an offscreen colour, depth and stencil target of the back
// buffer's size, stored top row first as Direct3D's. Presenting copies it into the window
// scaled to fit with its shape kept, on black. This is the one step between the game's
// picture and the window.
//
// A frame's 3-D scene may be drawn smaller, into a target of its own, when the machine cannot
// fill the whole picture in time; the first 2-D draw scales it up into the picture (linear)
// and the screens, HUD and text go on top at full size. In a window of the picture's size the
// scene is scaled up straight into the window's back buffer, which is then the picture until
// a draw needs depth.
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
    // The size that draws and clears fill now: the scene's while it is drawn smaller.
    int DrawWidth() const { return drawWidth; }
    int DrawHeight() const { return drawHeight; }
    // Starts a frame whose scene is drawn at scale times the picture's size (1: into the
    // picture itself), for a window of the given pixel size.
    void BeginFrame(float scale, int windowWidth, int windowHeight);
    // Scales a smaller scene up into the picture, and draws go to the picture from here on.
    // True when it did so: it then leaves its own program, vertex array and depth, stencil,
    // blend and cull switches bound (its texture and sampler are on unit 15).
    bool BeginOverlay();
    // After the scaling, the picture's depth and stencil are another frame's: the first draw
    // that tests them empties them first, in the picture (the window has none). Changes the
    // depth and stencil write masks; true when it did so.
    bool EmptyStaleDepth();
    // Fills the window's back buffer of the given pixel size: bars black, the picture
    // scaled into the letterbox; the picture stays bound for drawing.
    void PresentTo(int windowWidth, int windowHeight);
    // The picture as top-down RGBA rows.
    std::vector<std::uint8_t> Read();
    // The window's back buffer as top-down RGBA rows (after PresentTo).
    std::vector<std::uint8_t> ReadWindow(int windowWidth, int windowHeight);

    // The scene's size at a scale: at least one pixel, at most the picture's.
    static int ScaledSize(int size, float scale);

private:
    void Bind(unsigned target, int w, int h);
    // Copies the picture drawn so far in the window's lower-left corner into the offscreen
    // target, where the rest of the frame goes.
    void LeaveWindow();
    // Where the picture is this frame: the window's back buffer (0) or the offscreen target.
    unsigned Target() const { return intoWindow ? 0 : framebuffer; }

    int width;
    int height;
    int drawWidth;
    int drawHeight;
    bool sceneSmaller = false;
    bool windowDrawsAlike = false;
    bool pictureHasAlpha = false;
    bool intoWindow = false;
    bool depthStale = false;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depthStencil = 0;
    // Made at the scene's size whenever that changes.
    int sceneWidth;
    int sceneHeight;
    unsigned sceneFramebuffer = 0;
    unsigned sceneColour = 0;  // a texture
    unsigned sceneDepthStencil = 0;
    unsigned scaling = 0;
    unsigned scalingCorners = 0;
    unsigned scalingSampler = 0;
};
