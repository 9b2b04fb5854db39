/*
 * Draws small scenes through the device's fixed-function pipeline and compares single pixels with
 * colours worked out by hand. Each test sets its states, draws over a freshly cleared blue screen,
 * reads the back buffer and looks at one point per draw. Under the fixture's camera the 10-unit
 * board covers x 460 to 820 and y 180 to 540. The device keeps its states between draws, so a loop
 * over cases sets each state that its rows vary.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsFixture.h"
#include "platform/D3DXTexture.h"

namespace graphics_test {
namespace {

// One board over the middle of the screen with a texture of known texels.
class FixedFunction : public UnlitSceneTest {
protected:
    void TearDown() override {
        // The texture goes before the base TearDown releases the device. It is still null when the
        // test made none or SetUp skipped.
        if (texture != nullptr) texture->Release();
        DeviceTest::TearDown();
    }
    // A width x 1 texture with these texels, bound to stage 0 with point sampling.
    void UseTexture(std::initializer_list<D3DCOLOR> texels) {
        ASSERT_EQ(D3DXCreateTexture(Device(), static_cast<UINT>(texels.size()), 1, 1, 0, D3DFMT_A8R8G8B8,
                                    D3DPOOL_MANAGED, &texture),
                  S_OK);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        // One straight copy works without the locked pitch because the texture has a single row; a
        // D3DCOLOR already has the A8R8G8B8 layout.
        std::copy(texels.begin(), texels.end(), static_cast<D3DCOLOR*>(locked.pBits));
        texture->UnlockRect(0);
        Device()->SetTexture(0, texture);
        Device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        Device()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        Device()->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    }
    // The board with u running from 0 to uMax across it.
    void DrawBoard(D3DCOLOR color, float uMax = 1) {
        BoardVertex v[4] = {{-5, 5, 0, color, 0, 0}, {5, 5, 0, color, uMax, 0}, {5, -5, 0, color, uMax, 1},
                            {-5, -5, 0, color, 0, 1}};
        ClearBlue();
        Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(BoardVertex));
        ReadBack();
    }

    IDirect3DTexture9* texture = nullptr;
};

TEST_F(FixedFunction, StageZeroCombinesTextureAndDiffuse) {
    UseTexture({0xFF808080u});
    Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    const struct {
        const char* name;
        DWORD op, arg1, arg2;
        Rgba expected;
    } cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, {128, 64, 0, 255}},
        {"texture only", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, {128, 128, 128, 255}},
        {"diffuse only", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, {255, 128, 0, 255}},
        {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, {255, 255, 128, 255}},
        {"disabled", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, {255, 128, 0, 255}},
    };
    // The texture is 128 grey and the board (255, 128, 0). In green, modulate gives 128 * 128 /
    // 255 = 64 and add clips 128 + 128 to 255; in blue, add gives 0 + 128 = 128.
    for (const auto& c : cases) {
        Device()->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        Device()->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        Device()->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        DrawBoard(0xFFFF8000u);
        EXPECT_TRUE(Near(At(640, 360), c.expected, 2)) << c.name << ": " << ToString(At(640, 360));
    }
}

TEST_F(FixedFunction, SamplerFiltersAndAddressModes) {
    UseTexture({0xFFFF0000u, 0xFF00FF00u});
    const struct {
        const char* name;
        DWORD filter, address;
        float uMax;
        int x;
        Rgba expected;
    } cases[] = {
        {"point, left texel", D3DTEXF_POINT, D3DTADDRESS_WRAP, 1, 500, {255, 0, 0, 255}},
        {"point, right texel", D3DTEXF_POINT, D3DTADDRESS_WRAP, 1, 780, {0, 255, 0, 255}},
        {"linear blends at the middle", D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 1, 640, {128, 128, 0, 255}},
        {"wrap repeats", D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, 660, {255, 0, 0, 255}},
        {"clamp holds the edge", D3DTEXF_POINT, D3DTADDRESS_CLAMP, 2, 780, {0, 255, 0, 255}},
        {"mirror turns back", D3DTEXF_POINT, D3DTADDRESS_MIRROR, 2, 660, {0, 255, 0, 255}},
    };
    // u is (x - 460) / 360 * uMax. With uMax 2, x = 660 gives 1.11: wrap reads 0.11, the red
    // texel, and mirror reads 0.89, the green one. Linear at x = 640 lies halfway between the
    // texel centres at 0.25 and 0.75, hence the even mix.
    for (const auto& c : cases) {
        Device()->SetSamplerState(0, D3DSAMP_MINFILTER, c.filter);
        Device()->SetSamplerState(0, D3DSAMP_MAGFILTER, c.filter);
        Device()->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
        DrawBoard(0xFFFFFFFFu, c.uMax);
        EXPECT_TRUE(Near(At(c.x, 360), c.expected, 6)) << c.name << ": " << ToString(At(c.x, 360));
    }
}

TEST_F(FixedFunction, AlphaTestDiscardsBelowTheReference) {
    Device()->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    Device()->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    Device()->SetRenderState(D3DRS_ALPHAREF, 0x80);
    // With blending off, a pixel that passes is plain red and not a mix with the blue behind it.
    Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    DrawBoard(0x80FF0000u);
    EXPECT_TRUE(Near(At(640, 360), Rgba{0, 0, 255, 255})) << "alpha 0x80 is not greater";
    DrawBoard(0x81FF0000u);
    EXPECT_TRUE(Near(At(640, 360), Rgba{255, 0, 0, 255})) << ToString(At(640, 360));
}

// Linear fog by depth, as Direct3D's table fog: the board stands 10 ahead of the eye.
TEST_F(FixedFunction, LinearFogFadesTowardItsColourWithDepth) {
    Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    Device()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // Fog start and end are floats handed over in a DWORD state, so their bit pattern is passed; a
    // plain cast would convert the value to an integer instead.
    auto bits = [](float f) {
        DWORD d;
        std::memcpy(&d, &f, sizeof d);
        return d;
    };
    const struct {
        const char* name;
        DWORD on, mode;
        float start, end;
        Rgba expected;
    } cases[] = {
        {"off", 0, D3DFOG_LINEAR, 0, 20, {255, 128, 0, 255}},
        {"before its start", 1, D3DFOG_LINEAR, 20, 40, {255, 128, 0, 255}},
        {"half way", 1, D3DFOG_LINEAR, 0, 20, {128, 128, 128, 255}},
        {"past its end", 1, D3DFOG_LINEAR, 0, 8, {0, 128, 255, 255}},
        {"another mode is not drawn", 1, D3DFOG_EXP, 0, 8, {255, 128, 0, 255}},
    };
    Device()->SetRenderState(D3DRS_FOGCOLOR, 0xFF0080FFu);
    // The board keeps (end - 10) / (end - start) of its colour, held between 0 and 1. From 0 to 20
    // that is 0.5, so each channel lands near 128; from 20 to 40 it is 1.5, held to 1; from 0 to 8
    // it is negative, so only the fog colour is left.
    for (const auto& c : cases) {
        Device()->SetRenderState(D3DRS_FOGENABLE, c.on);
        Device()->SetRenderState(D3DRS_FOGTABLEMODE, c.mode);
        Device()->SetRenderState(D3DRS_FOGSTART, bits(c.start));
        Device()->SetRenderState(D3DRS_FOGEND, bits(c.end));
        DrawBoard(0xFFFF8000u);
        EXPECT_TRUE(Near(At(640, 360), c.expected, 3)) << c.name << ": " << ToString(At(640, 360));
    }
    Device()->SetRenderState(D3DRS_FOGENABLE, 0);
}

TEST_F(FixedFunction, FlatShadingTakesTheFirstVertexColour) {
    // Clockwise on screen: top-left, top-right, bottom.
    BoardVertex v[3] = {{-5, 5, 0, 0xFFFF0000u, 0, 0}, {5, 5, 0, 0xFF00FF00u, 0, 0}, {0, -5, 0, 0xFF0000FFu, 0, 0}};
    const struct {
        DWORD mode;
        Rgba middle;
    } cases[] = {{D3DSHADE_FLAT, {255, 0, 0, 255}}, {D3DSHADE_GOURAUD, {85, 85, 85, 255}}};
    // Gouraud weighs the three corners equally at the centroid, 255 / 3 = 85 a channel. Flat must
    // give the first corner's red, although GL by default takes a flat colour from the last
    // vertex.
    for (const auto& c : cases) {
        Device()->SetRenderState(D3DRS_SHADEMODE, c.mode);
        ClearBlue();
        Device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(BoardVertex));
        ReadBack();
        // The centroid (0, 5/3) of the triangle.
        EXPECT_TRUE(Near(At(640, 300), c.middle, 4)) << c.mode << ": " << ToString(At(640, 300));
    }
}

// Lighting is per vertex, as in Direct3D: at the corners (5, 5) off the axis, 10 from the eye,
// the half vector makes cos = 0.953 with the normal, and the middle gets the corners' highlight.
TEST_F(FixedFunction, SpecularIsPerVertexWithTheLocalViewer) {
    MeshVertex v[4] = {{-5, 5, 0, 0, 0, -1, 0, 0}, {5, 5, 0, 0, 0, -1, 1, 0}, {5, -5, 0, 0, 0, -1, 1, 1},
                       {-5, -5, 0, 0, 0, -1, 0, 1}};
    Device()->SetRenderState(D3DRS_LIGHTING, 1);
    Device()->SetFVF(0x112);
    // The light travels along +Z and the normals point back at the eye, so diffuse is full: 0.5 *
    // 255 = 128 in red.
    GraphicsDevice::Instance().SetDirectionalLight({0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1});
    const struct {
        DWORD specular;
        float power;
        Rgba middle;
    } cases[] = {
        {1, 1, {128, 122, 0, 255}},
        {1, 50, {128, 11, 0, 255}},
        {0, 1, {128, 0, 0, 255}},
    };
    // Green is 0.5 * 0.953^power * 255: 122 for power 1 and about 11 for power 50. Lighting per
    // pixel would find cos = 1 in the middle and give 128 for both powers, so these cases tell the
    // two ways apart.
    for (const auto& c : cases) {
        D3DMATERIAL9 material{};
        material.Diffuse = {0.5f, 0, 0, 1};
        material.Specular = {0, 0.5f, 0, 1};
        material.Power = c.power;
        Device()->SetMaterial(&material);
        Device()->SetRenderState(D3DRS_SPECULARENABLE, c.specular);
        ClearBlue();
        Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(MeshVertex));
        ReadBack();
        EXPECT_TRUE(Near(At(640, 360), c.middle, 3)) << c.power << ": " << ToString(At(640, 360));
    }
}

}  // namespace
}  // namespace graphics_test
