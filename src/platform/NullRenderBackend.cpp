/*
 * A render backend that draws nothing and needs no window or graphics device. It remembers the
 * size it was made with, and answers with that, with zero for handles and draw counts, and with
 * zeroed pixels when read back.
 */
#include "platform/RenderBackend.h"

namespace {

class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int w, int h) : width(w), height(h) {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Clear(bool, bool, bool, std::uint32_t, float, int) override {}
    void Draw(const DrawState&, const DrawGeometry&) override {}
    void Present() override {}
    int DrawsLastFrame() const override { return 0; }
    void SetSceneScale(float) override {}
    void BeginOverlay() override {}
    void HandOver() override {}
    std::vector<std::uint8_t> ReadBackBuffer() override {
        // Four bytes a pixel, so 640 by 480 gives 1,228,800 zeros. The cast comes first so that
        // the product is worked out in size_t, not int.
        return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0);
    }
    std::vector<std::uint8_t> ReadWindow(int& w, int& h) override {
        w = width;
        h = height;
        return ReadBackBuffer();
    }
    // Textures keep their texels in memory only.
    unsigned CreateTexture(bool, int, int, int, bool) override { return 0; }
    void UploadTexture(unsigned, int, int, int, int, const std::uint32_t*) override {}
    void GenerateMipmaps(unsigned) override {}
    void DeleteTexture(unsigned) override {}
    unsigned CreateBuffer(const void*, std::size_t) override { return 0; }
    void DeleteBuffer(unsigned) override {}

private:
    int width;
    int height;
};

}  // namespace

// The object comes from new and is handed over as a bare pointer, so the caller has to see to its
// deletion.
RenderBackend* CreateNullRenderBackend(int width, int height) {
    return new NullRenderBackend(width, height);
}
