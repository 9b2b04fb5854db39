/*
 * Renders meshes through the real graphics device and checks single pixels of the back buffer. The
 * fixture opens a window, sets a fixed camera and clears to blue, so a pixel equal to 0x0000FF
 * means that nothing was drawn there. A test sets the world matrix, draws, calls ReadBack to fill
 * the shared pixel buffer, and only then samples it with At. The expected positions follow from
 * the camera: 10 units back from the origin with a 90 degree vertical view.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixtures.h"
#include "app/GraphicsDevice.h"
#include "platform/ClipVolume.h"
#include "platform/D3DXLoadMesh.h"
#include "platform/ID3DXMesh.h"
#include "platform/ImageFile.h"
#include "platform/Window.h"
#include "velokit/CMesh.h"
#include "velokit/CMeshObject.h"

namespace {

// Draws on a real window and reads the picture back; the pictures stay in the build folder for a look.
class MeshDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip ends SetUp here, and GoogleTest then leaves out the test body but still calls
        // TearDown.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        window = Window::Create("mesh draw test", 1280, 720);
        ASSERT_NE(window, nullptr);
        // The device must exist before the states, transforms and clear below, which all go
        // through it.
        ASSERT_TRUE(GraphicsDevice::Instance().Initialize(window, 1280, 720, false));
        GraphicsDevice::Instance().SetDefaultStates();
        D3DXMATRIX view, projection;
        D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The angle is the vertical one. At depth d the view reaches d up and down and d * 1280 /
        // 720 to each side, so one unit covers 360 / d pixels both ways.
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1280.0f / 720.0f, 1.0f, 100.0f);
        Device()->SetTransform(D3DTS_VIEW, &view);
        Device()->SetTransform(D3DTS_PROJECTION, &projection);
        Device()->SetRenderState(D3DRS_LIGHTING, 0);
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
    }
    // Runs after a skip or a failed SetUp too, when window may still be null, which delete
    // accepts. Objects local to a test body are already destroyed by now, so they let go of their
    // resources before the device is released.
    void TearDown() override {
        GraphicsDevice::Instance().Release();
        delete window;
        Window::ShutdownDisplay();
    }
    IDirect3DDevice9* Device() { return GraphicsDevice::Instance().Device(); }
    // Replaces the pixels of any earlier call, so a test that compares two pictures must copy the
    // first.
    void ReadBack(const std::string& name) {
        pixels = Device()->ReadBackBuffer();
        WritePng(name, 1280, 720, pixels);
    }
    // The colour at a window position, as 0xRRGGBB.
    unsigned At(int x, int y) const {
        // Rows run from the top with four bytes per pixel, red first; the fourth byte is ignored.
        // Nothing checks the range, so ReadBack must have run and x and y must lie within 1280 x
        // 720.
        const std::uint8_t* p = &pixels[(std::size_t(y) * 1280 + x) * 4];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }

    HWND window = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(MeshDrawTest, CubeShowsItsTexturedSideAndItsPlainSide) {
    Velokit::CMesh cube;
    ASSERT_TRUE(cube.Load(Device(), FixturePath("Cube/cube.x")));
    // Left: turned half round, the textured +Z side faces the camera. Right: the plain -Z side.
    D3DXMATRIX turn, left, right;
    D3DXMatrixRotationY(&turn, D3DX_PI);
    D3DXMatrixTranslation(&left, -3, 0, 0);
    // Turning comes first, about the cube's own centre. In the other order the half turn would
    // swing the cube from x = -3 to x = +3.
    left = turn * left;
    D3DXMatrixTranslation(&right, 3, 0, 0);
    Device()->SetTransform(D3DTS_WORLD, &left);
    cube.Draw();
    Device()->SetTransform(D3DTS_WORLD, &right);
    cube.Draw();
    ReadBack("mesh_cube.png");
    // The camera is 10 away with a 90 degree view: x = +-3 lands 3/11 of the half width out.
    int offset = static_cast<int>(640 * (720.0f / 1280.0f) * 3.0f / 9.0f);
    EXPECT_EQ(At(640 - offset, 360), 0xFF8040u);
    EXPECT_EQ(At(640 + offset, 360), 0xFFFFFFu);
    // The gap between the cubes and the corner of the window must keep the clear colour.
    EXPECT_EQ(At(640, 360), 0x0000FFu);
    EXPECT_EQ(At(20, 20), 0x0000FFu);
}

// A loaded mesh is on the GPU before its first draw; whenever it is written, the draw shows the new vertices.
TEST_F(MeshDrawTest, AMeshWrittenBeforeOrAfterItsFirstDrawShowsWhatWasWritten) {
    struct Case {
        const char* name;
        bool drawBeforeWriting;
    };
    for (Case c : {Case{"written before its first draw", false}, Case{"written after it", true}}) {
        ID3DXMesh* cube = nullptr;
        ASSERT_EQ(D3DXLoadMeshFromX(FixturePath("Cube/cube.x").c_str(), D3DXMESH_MANAGED, Device(), nullptr, nullptr,
                                    nullptr, nullptr, &cube),
                  S_OK);
        D3DXMATRIX world;
        Device()->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&world));
        // One subset is enough to count as a first draw; the clear further down wipes what it left
        // in the picture.
        if (c.drawBeforeWriting) cube->DrawSubset(0);
        // Every corner moves 5 to the right.
        unsigned char* vertices = nullptr;
        ASSERT_EQ(cube->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)), S_OK);
        for (DWORD v = 0; v < cube->GetNumVertices(); ++v) {
            // Steps by the mesh's own vertex size, since normals and texture coordinates may
            // follow. The cast relies on the position being at the start of each vertex.
            auto* position = reinterpret_cast<D3DXVECTOR3*>(vertices + std::size_t(v) * cube->GetNumBytesPerVertex());
            position->x += 5;
        }
        cube->UnlockVertexBuffer();
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
        // Both subsets are drawn so that the sampled side appears whichever material it uses.
        for (DWORD subset = 0; subset < 2; ++subset) cube->DrawSubset(subset);
        ReadBack("mesh_written.png");
        // 640 * 0.5625 * 5 / 9 gives 200, so the moved cube is looked for at x = 840.
        int moved = static_cast<int>(640 * (720.0f / 1280.0f) * 5.0f / 9.0f);
        EXPECT_EQ(At(640, 360), 0x0000FFu) << c.name << ": nothing left where the cube was loaded";
        EXPECT_NE(At(640 + moved, 360), 0x0000FFu) << c.name << ": the cube where it was moved to";
        cube->Release();
    }
}

// A floor of 128 x 128 quads, each a colour of its own, far wider than the view.
ID3DXMesh* MakeFloor(IDirect3DDevice9* device) {
    constexpr int kCells = 128;
    // Must match the vertex format passed below byte for byte: position, colour, then one pair of
    // texture coordinates, 24 bytes in all.
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
        float u, v;
    };
    ID3DXMesh* floor = nullptr;
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function
    // returns a pointer. The 32-bit option is what lets the indices be written as DWORD.
    EXPECT_EQ(D3DXCreateMeshFVF(kCells * kCells * 2, kCells * kCells * 4, D3DXMESH_MANAGED | D3DXMESH_32BIT,
                                D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, device, &floor),
              S_OK);
    Vertex* vertices = nullptr;
    DWORD* indices = nullptr;
    floor->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    floor->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            int cell = j * kCells + i;
            float x = (i - kCells / 2) * 2.0f;
            float z = (j - kCells / 2) * 2.0f;
            // The product wraps at 32 bits and the shift leaves 24, so the opaque alpha stays
            // intact. Cell 1 gives 0xFF9E3779.
            D3DCOLOR color = 0xFF000000u | static_cast<D3DCOLOR>(cell * 2654435761u >> 8);
            Vertex* v = &vertices[cell * 4];
            v[0] = {x, -2, z, color, 0, 0};
            v[1] = {x, -2, z + 2, color, 0, 1};
            v[2] = {x + 2, -2, z + 2, color, 1, 1};
            v[3] = {x + 2, -2, z, color, 1, 0};
            DWORD* f = &indices[cell * 6];
            DWORD at = static_cast<DWORD>(cell * 4);
            // Two triangles share the diagonal from corner 0 to corner 2. Both run clockwise seen
            // from above, which is the front under Direct3D's default culling.
            f[0] = at, f[1] = at + 1, f[2] = at + 2, f[3] = at, f[4] = at + 2, f[5] = at + 3;
        }
    }
    floor->UnlockIndexBuffer();
    floor->UnlockVertexBuffer();
    return floor;
}

TEST_F(MeshDrawTest, LeavingOutWhatTheViewCannotShowChangesNoPixel) {
    ID3DXMesh* floor = MakeFloor(Device());
    D3DXMATRIX world, view, projection;
    D3DXMatrixIdentity(&world);
    Device()->SetTransform(D3DTS_WORLD, &world);
    Device()->GetTransform(D3DTS_VIEW, &view);
    Device()->GetTransform(D3DTS_PROJECTION, &projection);
    // Uses the same matrices as the device. Any difference between them could leave out pieces
    // that should show.
    ClipVolume seen(world * view * projection);
    floor->DrawSubset(0, &seen);
    ReadBack("mesh_floor_seen.png");
    // A copy, since the next ReadBack overwrites the buffer.
    std::vector<std::uint8_t> seenPixels = pixels;
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    floor->DrawSubset(0);
    ReadBack("mesh_floor_whole.png");
    EXPECT_TRUE(seenPixels == pixels) << "the same picture with and without the pieces out of view";
    EXPECT_NE(At(640, 700), 0x0000FFu) << "the floor shows below the camera";
    EXPECT_EQ(At(640, 20), 0x0000FFu) << "and not above the horizon";
    // Told the floor lies far off to the side, the draw leaves every piece out.
    D3DXMATRIX away;
    D3DXMatrixTranslation(&away, 10000, 0, 0);
    // Only the volume gets the shifted matrix; the device still has the identity. The floor would
    // therefore appear if drawn, and the blue pixel shows that the volume alone decided. At the
    // far plane the view reaches about 178 to the side, while the shifted floor starts at 9872.
    ClipVolume wrong(away * view * projection);
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
    floor->DrawSubset(0, &wrong);
    ReadBack("mesh_floor_none.png");
    EXPECT_EQ(At(640, 700), 0x0000FFu);
    floor->Release();
}

TEST_F(MeshDrawTest, SkinnedStripBendsWhereItsSpineMoves) {
    auto mesh = std::make_shared<Velokit::CSkinMesh>();
    ASSERT_TRUE(mesh->Load(FixturePath("skinned.x")));
    Velokit::CMeshObject object;
    ASSERT_TRUE(object.SetMesh(mesh));
    // The strip is 1 wide and 4 high; its upper half is pushed 2 to the right.
    object.FindBone("Spine")->local._41 = 2;
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, -1, -2, 0);
    // Both sides are drawn, so the winding of the strip cannot hide it.
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    object.UpdateMatrices(object.nodes[0].get(), world);
    object.Draw(world);
    ReadBack("mesh_skinned.png");
    // One unit at distance 10 is 36 pixels here.
    auto column = [](float x) { return 640 + static_cast<int>(x * 36); };
    auto row = [](float y) { return 360 - static_cast<int>(y * 36); };
    // The world matrix puts the lower half at x -1..0, and the bone moves the upper half to 1..2.
    // Each half is sampled at x = -0.5 and x = 1.5, that is columns 622 and 694, so a strip that
    // moved whole or not at all fails.
    EXPECT_NE(At(column(-0.5f), row(-1.5f)), 0x0000FFu);  // lower half where the file has it
    EXPECT_EQ(At(column(1.5f), row(-1.5f)), 0x0000FFu);
    EXPECT_NE(At(column(1.5f), row(1.5f)), 0x0000FFu);  // upper half moved right
    EXPECT_EQ(At(column(-0.5f), row(1.5f)), 0x0000FFu);
}

}  // namespace
