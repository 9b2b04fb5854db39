#include "platform/RenderBackend.h"

namespace {

class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int w, int h) : width(w), height(h) {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Clear(bool, bool, bool, std::uint32_t, float, int) override {}
    void Present() override {}
    std::vector<std::uint8_t> ReadBackBuffer() override {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0);
    }

private:
    int width;
    int height;
};

}  // namespace

RenderBackend* CreateNullRenderBackend(int width, int height) {
    return new NullRenderBackend(width, height);
}
