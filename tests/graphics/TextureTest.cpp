/*
 * Loads PNG and DDS files written on the spot through the D3DX calls and checks the sizes, mip
 * levels and texels that come out, along with locking, surfaces and the record that wraps a loaded
 * picture. The 2-D tests use a device that draws nothing and look straight at the stored texels,
 * while the cube map test is run for two device settings. Textures and surfaces are reference
 * counted, so a test releases what it was handed, and a refused file must hand out nothing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GraphicsFixture.h"
#include "platform/D3DXTexture.h"
#include "velokit/CTexture.h"

namespace graphics_test {
namespace {

// Textures on a device that draws nothing: they still keep their size and texels.
class Texture : public DeviceTest {
protected:
    void SetUp() override { OpenDevice(true); }

    // Returns null when the load fails; otherwise the caller owns one reference and must release
    // it. Success and a non-null pointer have to go together, which is checked on every load, the
    // failing ones included.
    IDirect3DTexture9* Load(const std::string& path, UINT width, UINT height, DWORD filter,
                            D3DCOLOR colorKey = 0, UINT mipLevels = D3DX_DEFAULT) {
        IDirect3DTexture9* texture = nullptr;
        HRESULT hr = D3DXCreateTextureFromFileEx(Device(), path.c_str(), width, height, mipLevels, 0, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED, filter, D3DX_DEFAULT, colorKey, &info, nullptr,
                                                 &texture);
        EXPECT_EQ(SUCCEEDED(hr), texture != nullptr);
        return texture;
    }
    // Texels are stored row by row, so the index is y times the level's width plus x. The width is
    // asked of the texture because it may be larger than the picture's, such as 128 for a picture
    // of 100.
    static D3DCOLOR TexelAt(IDirect3DTexture9* texture, int x, int y) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        return texture->Texels(0)[static_cast<std::size_t>(y) * desc.Width + x];
    }
    static std::pair<UINT, UINT> SizeOf(IDirect3DTexture9* texture, UINT level = 0) {
        D3DSURFACE_DESC desc;
        EXPECT_EQ(texture->GetLevelDesc(level, &desc), S_OK);
        return {desc.Width, desc.Height};
    }

    // Describes the file of the latest Load, not the texture made from it: a 100 x 60 picture
    // reports 100 x 60 even when its texture is 128 x 64. The next Load writes over it.
    D3DXIMAGE_INFO info{};
};

D3DCOLOR Orange(int, int) { return 0xFFFF8000u; }
// Left half magenta (the usual colour key), right half half-transparent green.
D3DCOLOR KeyedHalves(int x, int) { return x < 2 ? 0xFFFF00FFu : 0x8000FF00u; }

// By default each side goes up to the next power of two, 100 to 128 and 60 to 64, while an
// explicit size is taken as it stands. The picture has a single colour, so the first texel must be
// that orange whether or not the load stretched it.
TEST_F(Texture, SizingFollowsTheD3DXRules) {
    std::string path = WriteTestPng("orange.png", 100, 60, Orange);
    const struct {
        const char* name;
        UINT width, height;
        DWORD filter;
        UINT expectedWidth, expectedHeight;
    } cases[] = {
        {"default rounds up to powers of two", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 128, 64},
        {"zero is the default", 0, 0, D3DX_DEFAULT, 128, 64},
        {"non-power-of-two keeps the size", D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT, 100, 60},
        {"explicit size, no filter", 256, 256, D3DX_FILTER_NONE, 256, 256},
        {"explicit size, stretched", 50, 30, D3DX_FILTER_LINEAR, 50, 30},
    };
    for (const auto& c : cases) {
        IDirect3DTexture9* texture = Load(path, c.width, c.height, c.filter);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(SizeOf(texture), std::make_pair(c.expectedWidth, c.expectedHeight)) << c.name;
        EXPECT_EQ(info.Width, 100u) << c.name;
        EXPECT_EQ(info.Height, 60u) << c.name;
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG) << c.name;
        EXPECT_EQ(TexelAt(texture, 0, 0), 0xFFFF8000u) << c.name;
        texture->Release();
    }
}

TEST_F(Texture, UnfilteredLargerSizeSitsTopLeftInTransparentBlack) {
    IDirect3DTexture9* texture = Load(WriteTestPng("orange.png", 100, 60, Orange), 256, 256, D3DX_FILTER_NONE);
    ASSERT_NE(texture, nullptr);
    // The points sit on both sides of the picture's border: (99, 59) is its last texel, (100, 0)
    // and (0, 60) are the first ones beyond it, and (255, 255) is the far corner of the texture.
    const struct {
        int x, y;
        D3DCOLOR expected;
    } texels[] = {{0, 0, 0xFFFF8000u}, {99, 59, 0xFFFF8000u}, {100, 0, 0}, {0, 60, 0}, {255, 255, 0}};
    for (const auto& t : texels) {
        EXPECT_EQ(TexelAt(texture, t.x, t.y), t.expected) << t.x << "," << t.y;
    }
    texture->Release();
}

// The colour changes at x = 2, on the border between two 2 x 2 blocks. Each block of level 0
// therefore holds one colour, and its average on level 1 is exact: block 0 is all key and gives 0,
// block 1 gives the green unchanged.
TEST_F(Texture, ColourKeyAndMipChain) {
    std::string path = WriteTestPng("keyed.png", 4, 4, KeyedHalves);
    IDirect3DTexture9* keyed = Load(path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_FILTER_NONE, 0xFFFF00FFu);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(TexelAt(keyed, 0, 0), 0u) << "the key becomes transparent black";
    EXPECT_EQ(TexelAt(keyed, 3, 3), 0x8000FF00u) << "other texels stay";
    EXPECT_EQ(keyed->GetLevelCount(), 3u) << "4, 2, 1";
    EXPECT_EQ(SizeOf(keyed, 2), std::make_pair(1u, 1u));
    EXPECT_EQ(keyed->Texels(1)[0], 0u) << "level 1 averages 2 x 2 blocks";
    EXPECT_EQ(keyed->Texels(1)[1], 0x8000FF00u);
    keyed->Release();

    // The same file with one level and key 0: the magenta that was cleared above now has to stay.
    IDirect3DTexture9* single = Load(path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, 1);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetLevelCount(), 1u);
    EXPECT_EQ(TexelAt(single, 0, 0), 0xFFFF00FFu) << "colour key 0 is none";
    single->Release();
}

// Each bad file must give a failure and a null texture. All but the empty and the text file are
// cut from a valid PNG, so the decoder gets past the signature before it meets the damage.
TEST_F(Texture, BrokenFilesFailCleanly) {
    std::string dir = ScratchDir();
    std::string good = WriteTestPng("good.png", 16, 16, Orange);
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk. The lying
    // chunk puts a new length and type in bytes 33 to 40 and keeps the rest from byte 41. Its
    // string needs the explicit count of 8, because the length 0x40000000 contains zero bytes that
    // would otherwise end it.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty.png", ""},
        {"truncated.png", bytes.substr(0, bytes.size() / 2)},
        {"header-only.png", bytes.substr(0, 33)},
        {"text.png", "this is not a picture"},
        // An IDAT chunk that claims a gigabyte: refused before the decoder reserves room for it.
        {"lying-chunk.png", bytes.substr(0, 33) + std::string("\x40\x00\x00\x00IDAT", 8) + bytes.substr(41)},
    };
    for (const auto& c : cases) {
        std::string path = dir + "/" + c.name;
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // out and closed before Load opens it.
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(Load(path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT), nullptr) << c.name;
    }
    EXPECT_EQ(Load(dir + "/missing.png", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT), nullptr);
    IDirect3DCubeTexture9* cube = nullptr;
    // The file is a valid PNG but a flat picture, so the cube loader must refuse it for its kind
    // and not for damage.
    EXPECT_TRUE(FAILED(D3DXCreateCubeTextureFromFile(Device(), good.c_str(), &cube)));
    EXPECT_EQ(cube, nullptr);
}

// Asking for 0 levels gives the full chain: 8 x 4, 4 x 2, 2 x 1 and 1 x 1, four in all.
TEST_F(Texture, LockedTexelsAreWhatTheLevelHolds) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(Device(), 8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DLOCKED_RECT locked;
    RECT part{2, 1, 4, 3};
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), S_OK);
    // The pitch is that of the whole level, 8 texels of 4 bytes, even though the locked part is 2
    // wide. The pointer starts at the part's corner (2, 1), so index 32 / 4 + 1 = 9 is one row
    // down and one texel right, at (3, 2).
    EXPECT_EQ(locked.Pitch, 32);
    static_cast<std::uint32_t*>(locked.pBits)[0] = 0x11223344u;
    static_cast<std::uint32_t*>(locked.pBits)[locked.Pitch / 4 + 1] = 0x55667788u;
    texture->UnlockRect(0);
    EXPECT_EQ(texture->Texels(0)[1 * 8 + 2], 0x11223344u);
    EXPECT_EQ(texture->Texels(0)[2 * 8 + 3], 0x55667788u);
    // The right edge of 9 is one past the width of 8. The lock after it asks for level 4, where
    // the last one is 3.
    RECT outside{6, 0, 9, 1};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(4, &locked, nullptr, 0), D3DERR_INVALIDCALL);

    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &surface), S_OK);
    texture->Release();  // the surface keeps the texture alive
    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    surface->Release();
}

// One record is used throughout, so each step also shows that a new load, a failed load or a
// release leaves nothing behind from the step before.
TEST_F(Texture, RecordLoadsBlankAndWhite) {
    Velokit::CTexture record;
    std::string path = WriteTestPng("orange.png", 100, 60, Orange);
    ASSERT_TRUE(record.LoadFromFile(path, true));
    EXPECT_EQ(record.path, path);
    EXPECT_EQ(record.rect.right, 100);
    EXPECT_EQ(record.rect.bottom, 60);
    EXPECT_NE(record.surface, nullptr);
    // With false the texture is rounded up to 128 wide, while rect keeps the 100 of the picture.
    ASSERT_TRUE(record.LoadFromFile(path, false));
    EXPECT_EQ(record.rect.right, 100) << "the picture's own size, not the texture's";
    D3DSURFACE_DESC desc;
    record.texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);

    // The record is full at this point, and the failed load must empty it and not leave the old
    // picture in place.
    EXPECT_FALSE(record.LoadFromFile(path + ".missing", true));
    EXPECT_EQ(record.texture, nullptr);
    EXPECT_EQ(record.surface, nullptr);
    EXPECT_EQ(record.rect.right, 0);

    EXPECT_FALSE(record.FillWhite()) << "nothing to lock";
    ASSERT_TRUE(record.CreateBlank());
    EXPECT_EQ(record.info.Width, 1u);
    EXPECT_EQ(record.info.Height, 1u);
    EXPECT_EQ(record.info.MipLevels, 1u);
    EXPECT_EQ(record.info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(record.rect.right, 1);
    ASSERT_TRUE(record.FillWhite());
    EXPECT_EQ(record.texture->Texels(0)[0], 0xFFFFFFFFu);
    record.Release();
    EXPECT_EQ(record.texture, nullptr);
    EXPECT_TRUE(record.path.empty());
}

}  // namespace
}  // namespace graphics_test

namespace graphics_test {
namespace {

// An uncompressed 32-bit cube map: each face one colour, with `mips` levels.
std::string CubeDds(std::uint32_t edge, std::uint32_t mips, std::uint32_t bits = 32, std::uint32_t caps2 = 0xFE00) {
    // Word i of this header lands at byte 4 + 4 * i of the file, after the four letters of the
    // magic. Only 31 of the 32 words are written, 124 bytes as header[0] says, so the texels begin
    // at byte 128.
    std::vector<std::uint32_t> header(32, 0);
    header[0] = 124;
    header[1] = 0x1007 | (mips > 1 ? 0x20000 : 0);
    header[2] = edge;
    header[3] = edge;
    header[6] = mips;
    header[18] = 32;
    header[19] = 0x41;  // RGB with alpha
    header[20] = 0;
    header[21] = bits;
    header[22] = 0x00FF0000;
    header[23] = 0x0000FF00;
    header[24] = 0x000000FF;
    header[25] = 0xFF000000;
    header[26] = 0x1008;
    header[27] = caps2;
    std::string bytes = "DDS ";
    bytes.append(reinterpret_cast<const char*>(header.data()), 31 * 4);
    // DDS stores a cube map face by face, each with its whole mip chain before the next face
    // begins. For edge 4 and 3 levels a face has 16 + 4 + 1 = 21 texels or 84 bytes, and the file
    // comes to 128 + 6 * 84 = 632.
    for (std::uint32_t face = 0; face < 6; ++face) {
        for (std::uint32_t level = 0, size = edge; level < mips; ++level, size = std::max(1u, size / 2)) {
            std::uint32_t texel = 0xFF000000u | (face * 40);
            for (std::uint32_t i = 0; i < size * size; ++i) {
                // At 16 bits just two bytes of the texel are written, so the amount of data still
                // agrees with the header.
                bytes.append(reinterpret_cast<const char*>(&texel), bits / 8);
            }
        }
    }
    return bytes;
}

using CubeTexture = BothDevicesTest;
// Runs the cube map test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Devices, CubeTexture, ::testing::Values(false, true), BothDevicesTest::Name);

// Each refused file has one thing wrong: one byte short, no texels at all, a face bit missing from
// caps2 (0xBE00 is 0xFE00 without 0x4000) though six faces of data follow, 16-bit texels, or a
// wrong magic before an intact rest.
TEST_P(CubeTexture, LoadsUncompressedCubeMapsAndRefusesTheRest) {
    std::string dir = ScratchDir();
    std::string full = CubeDds(4, 3);
    const struct {
        const char* name;
        std::string content;
        bool loads;
    } cases[] = {
        {"cube.dds", full, true},
        {"single-level.dds", CubeDds(8, 1), true},
        {"truncated.dds", full.substr(0, full.size() - 1), false},
        {"header-only.dds", full.substr(0, 128), false},
        {"five-faces.dds", CubeDds(4, 1, 32, 0xBE00), false},
        {"16-bit.dds", CubeDds(4, 1, 16), false},
        {"not-dds.dds", "DDX " + full.substr(4), false},
    };
    for (const auto& c : cases) {
        std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.content;
        IDirect3DCubeTexture9* cube = nullptr;
        EXPECT_EQ(SUCCEEDED(D3DXCreateCubeTextureFromFile(Device(), path.c_str(), &cube)), c.loads) << c.name;
        EXPECT_EQ(cube != nullptr, c.loads) << c.name;
        // The refused files leave cube null and skip this block; a loaded one has to be square, as
        // cube faces are.
        if (cube != nullptr) {
            D3DSURFACE_DESC desc;
            ASSERT_EQ(cube->GetLevelDesc(0, &desc), S_OK);
            EXPECT_EQ(desc.Width, desc.Height);
            EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8) << c.name;
            EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
            cube->Release();
        }
    }
}

}  // namespace
}  // namespace graphics_test
