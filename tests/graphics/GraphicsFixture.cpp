/*
 * Opens a 1280 x 720 window and device for a test, reads the pixels back and takes it all down
 * again. The rest serves the checks: a fixed camera, colour comparison with a tolerance, and
 * scratch files per test. A test clears, draws, calls ReadBack and only then asks At or BoundsOf,
 * which look at that saved copy and not at the live screen.
 */
#include "GraphicsFixture.h"

#include <unistd.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ImageFile.h"
#include "platform/Window.h"

namespace graphics_test {

void DeviceTest::OpenDevice(bool headless) {
    // A skip or a failed ASSERT returns from this function only, so a SetUp that goes on
    // afterwards must check Device() first. TearDown still runs, perhaps with a null window.
    if (!headless && std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    window = headless ? Window::CreateHeadless(1280, 720) : Window::Create("graphics test", 1280, 720);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(GraphicsDevice::Instance().Initialize(window, 1280, 720, false));
    GraphicsDevice::Instance().SetDefaultStates();
}

void DeviceTest::SetUp() { OpenDevice(false); }

void DeviceTest::TearDown() {
    // glGetError needs a live GL context, so it is asked before Release and not for a headless
    // window. The device goes before its window, and the display last.
    if (window != nullptr && !window->IsHeadless() && Device() != nullptr) {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call went wrong during the test";
    }
    GraphicsDevice::Instance().Release();
    delete window;
    Window::ShutdownDisplay();
}

void DeviceTest::ClearBlue() {
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
}

Rgba DeviceTest::At(int x, int y) const {
    // Four bytes a pixel, rows from the top: (640, 360) starts at byte (360 * 1280 + 640) * 4 =
    // 1845760. ReadBack must have run first, and x and y must lie on the screen.
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * 1280 + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

bool DeviceTest::BoundsOf(Rgba color, RECT& box) const {
    return BoundsWhere([color](Rgba c) { return Near(c, color, 8); }, box);
}

void TestCamera(D3DXMATRIX& view, D3DXMATRIX& projection) {
    D3DXVECTOR3 eye(0, 0, -10);
    D3DXVECTOR3 at(0, 0, 0);
    D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // 90 degrees high at distance 10 shows 20 units in 720 pixels, so one unit on the z = 0 plane
    // is 36 pixels.
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1280.0f / 720.0f, 1.0f, 100.0f);
}

void DeviceTest::SetCamera() {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    TestCamera(view, projection);
    Device()->SetTransform(D3DTS_VIEW, &view);
    Device()->SetTransform(D3DTS_PROJECTION, &projection);
}

void UnlitSceneTest::SetUp() {
    DeviceTest::SetUp();
    if (Device() == nullptr) return;
    SetCamera();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetFVF(0x142);
}

bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

std::string ToString(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

std::string ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps simultaneous runs apart. A parameterised suite's name holds a slash,
    // which adds a folder level that create_directories makes too.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("drizzle_graphics_" + std::to_string(::getpid())) /
        (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string WriteTestPng(const std::string& name, int width, int height, D3DCOLOR (*colorAt)(int, int)) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            D3DCOLOR c = colorAt(x, y);
            // Turns ARGB into the byte order R, G, B, A: 0x80FF0000 becomes FF 00 00 80.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
        }
    }
    std::string path = ScratchDir() + "/" + name;
    EXPECT_TRUE(WritePng(path, width, height, rgba));
    return path;
}

}  // namespace graphics_test
