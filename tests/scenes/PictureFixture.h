#pragma once
// A hidden window's device with the game's working folder in a scratch folder, so that tests
// can put plain pictures where the screens load theirs and read back what is drawn.
#include <filesystem>
#include <string>

#include "GraphicsFixture.h"

class PictureFixture : public graphics_test::DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Resources/Texture/<name>, one colour (ARGB) all over.
    void Plain(const std::string& name, int width, int height, D3DCOLOR color);
    // Clears to blue, draws inside the sprite batch, reads the pixels back.
    template <typename DrawFn>
    void DrawInBatch(DrawFn draw) {
        ClearBlue();
        Device()->BeginScene();
        GraphicsDevice::Instance().Sprite()->Begin(D3DXSPRITE_ALPHABLEND);
        draw();
        GraphicsDevice::Instance().Sprite()->End();
        Device()->EndScene();
        ReadBack();
    }

private:
    std::filesystem::path previous;
};
