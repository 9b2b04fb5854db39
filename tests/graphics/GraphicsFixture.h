#pragma once
// A graphics device on a hidden 1280 x 720 window (or a headless one), and pixel helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GraphicsDevice.h"
#include "platform/D3DXMath.h"

namespace graphics_test {

struct Rgba {
    int r, g, b, a;
};

// The vertex layouts of the game's two formats.
struct BoardVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// A camera 10 units in front of the z = 0 plane looking along +Z, 90 degrees high.
void TestCamera(D3DXMATRIX& view, D3DXMATRIX& projection);

class DeviceTest : public ::testing::Test {
protected:
    // headless: a window without display, so the device draws nothing but keeps textures.
    void OpenDevice(bool headless);
    void SetUp() override;
    void TearDown() override;

    IDirect3DDevice9* Device() { return GraphicsDevice::Instance().Device(); }
    void ClearBlue();
    void ReadBack() { pixels = Device()->ReadBackBuffer(); }
    Rgba At(int x, int y) const;
    // The pixels whose colour is near the given one, as a bounding box; false when none.
    bool BoundsOf(Rgba color, RECT& box) const;
    template <typename Predicate>
    bool BoundsWhere(Predicate wanted, RECT& box) const {
        box = RECT{1280, 720, -1, -1};
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                if (!wanted(At(x, y))) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        return box.right > 0;
    }
    // The device's view and projection become TestCamera's.
    void SetCamera();

    std::vector<std::uint8_t> pixels;
    HWND window = nullptr;
};

// Run once on the GL device and once on one that draws nothing.
class BothDevicesTest : public DeviceTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { OpenDevice(GetParam()); }

public:
    static std::string Name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Headless" : "GL"; }
};

// The camera of SetCamera, lighting off and the board vertex format.
class UnlitSceneTest : public DeviceTest {
protected:
    void SetUp() override;
};

bool Near(Rgba a, Rgba b, int tolerance = 3);
std::string ToString(Rgba c);
// A scratch folder for one test.
std::string ScratchDir();
// Writes a PNG whose texel (x, y) is colorAt(x, y) (ARGB).
std::string WriteTestPng(const std::string& name, int width, int height, D3DCOLOR (*colorAt)(int, int));

}  // namespace graphics_test
