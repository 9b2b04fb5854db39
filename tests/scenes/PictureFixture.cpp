/*
 * Moves each test into a scratch working folder and back out afterwards, so relative texture paths
 * find the flat pictures that Plain writes.
 */
#include "PictureFixture.h"

#include <vector>

#include "platform/ImageFile.h"

void PictureFixture::SetUp() {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    previous = std::filesystem::current_path();
    std::filesystem::path dir = graphics_test::ScratchDir();
    std::filesystem::create_directories(dir / "Resources/Texture");
    std::filesystem::current_path(dir);
}

void PictureFixture::TearDown() {
    // Still empty when SetUp was skipped before it changed folders.
    if (!previous.empty()) std::filesystem::current_path(previous);
    DeviceTest::TearDown();
}

void PictureFixture::Plain(const std::string& name, int width, int height, D3DCOLOR color) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        // Reorders ARGB into R, G, B, A bytes: 0xFF00FF00 becomes 0, 255, 0, 255.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                                 static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 24)});
    }
    ASSERT_TRUE(WritePng("Resources/Texture/" + name, width, height, rgba));
}
