// One frame of 2,000 textured boards and 500 sprites, against the 16 ms frame budget; and
// the draw calls of a ground of 32,768 faces, kept on the GPU, whole or only what the camera
// can see. Needs a display: xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_graphics
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "BenchDisplay.h"
#include "app/GraphicsDevice.h"
#include "platform/ClipVolume.h"
#include "platform/ID3DXMesh.h"
#include "velokit/CTexture.h"
#include "velokit/TexturePolygonBoard.h"

namespace {

constexpr int kBoards = 2000;
constexpr int kSprites = 500;

void FillPattern(IDirect3DTexture9* texture, UINT size) {
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    auto* texels = static_cast<std::uint32_t*>(locked.pBits);
    for (UINT i = 0; i < size * size; ++i) {
        texels[i] = ((i / size + i) & 8) ? 0xC0FFFFFFu : 0x80FF8040u;
    }
    texture->UnlockRect(0);
}

void FrameOfBoardsAndSprites(benchmark::State& state) {
    BenchDisplay display(state);
    if (!display.Ready()) return;
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    IDirect3DDevice9* device = graphics.Device();

    IDirect3DTexture9* boardTexture = nullptr;
    D3DXCreateTexture(device, 256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &boardTexture);
    FillPattern(boardTexture, 256);
    auto holder = std::make_shared<Velokit::TextureHolder>(boardTexture);
    std::vector<Velokit::TexturePolygonBoard> boards(kBoards);
    std::vector<D3DXMATRIX> worlds(kBoards);
    for (int i = 0; i < kBoards; ++i) {
        boards[i].texture = holder;
        // Spread through the view at play distances, as rain and splash effects are.
        D3DXMatrixTranslation(&worlds[i], static_cast<float>(i % 50) * 8 - 200, static_cast<float>(i / 50) * 4 - 80,
                              static_cast<float>(i % 11) * 20 + 40);
    }
    Velokit::CTexture spriteTexture;
    spriteTexture.CreateBlank();
    spriteTexture.FillWhite();
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 eye(0, 0, -10);
    D3DXVECTOR3 at(0, 0, 0);
    D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 1280.0f / 720.0f, 0.1f, 3000.0f);

    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        graphics.SetBlendForAlpha(false);
        device->SetFVF(0x142);
        for (int i = 0; i < kBoards; ++i) {
            boards[i].Draw(worlds[i]);
        }
        graphics.SetBlendForAlpha(true);
        graphics.Sprite()->Begin(D3DXSPRITE_ALPHABLEND);
        for (int i = 0; i < kSprites; ++i) {
            D3DXVECTOR2 scale(0.4f, 0.4f);
            graphics.DrawSprite(&spriteTexture, D3DXVECTOR2(static_cast<float>(i % 40) * 32, static_cast<float>(i / 40) * 56),
                                nullptr, &scale);
        }
        graphics.Sprite()->End();
        glFinish();  // the frame counts only once the GPU has drawn it
    }
    if (state.iterations() > 0) {
        state.counters["boards"] = kBoards;
        state.counters["sprites"] = kSprites;
        ReportBudgetShare(state);
    }
    spriteTexture.Release();
    holder.reset();
}

// A ground as the terrain generator lays it: a grid of 128 x 128 cells of 5 units, rows of
// faces one after the other, every vertex shared by the cells around it.
ID3DXMesh* MakeGround(IDirect3DDevice9* device) {
    constexpr int kCells = 128;
    constexpr int kSide = kCells + 1;
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
        float u, v;
    };
    ID3DXMesh* ground = nullptr;
    D3DXCreateMeshFVF(kCells * kCells * 2, kSide * kSide, D3DXMESH_MANAGED | D3DXMESH_32BIT,
                      D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, device, &ground);
    Vertex* vertices = nullptr;
    DWORD* indices = nullptr;
    ground->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            float x = static_cast<float>(i - kCells / 2) * 5;
            float z = static_cast<float>(j - kCells / 2) * 5;
            vertices[j * kSide + i] = {x, 3 * std::sin(x * 0.05f) * std::cos(z * 0.04f), z,
                                       0xFF000000u | static_cast<D3DCOLOR>(i * 2 << 8 | j * 2), x * 0.1f, z * 0.1f};
        }
    }
    ground->UnlockVertexBuffer();
    ground->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            DWORD a = static_cast<DWORD>(j * kSide + i);
            DWORD* f = &indices[(j * kCells + i) * 6];
            f[0] = a, f[1] = a + kSide, f[2] = a + kSide + 1, f[3] = a, f[4] = a + kSide + 1, f[5] = a + 1;
        }
    }
    ground->UnlockIndexBuffer();
    return ground;
}

// range(0): 1 leaves out the faces the camera cannot see. The camera stands in the middle of
// the ground, 10 up, looking along it: most of it lies beside or behind.
void DrawCallsOfAGround(benchmark::State& state) {
    BenchDisplay display(state);
    if (!display.Ready()) return;
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    ID3DXMesh* ground = MakeGround(device);
    D3DXMATRIX world, view, projection;
    D3DXMatrixIdentity(&world);
    D3DXVECTOR3 eye(0, 10, 0), at(0, 5, 50), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 1280.0f / 720.0f, 0.1f, 3000.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    ClipVolume seen(world * view * projection);
    bool culled = state.range(0) != 0;
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
        ground->DrawSubset(0, culled ? &seen : nullptr);
        // Only the calls are timed, as the game's draw time counts them; the GPU then catches up.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    ground->Release();
}

}  // namespace

BENCHMARK(DrawCallsOfAGround)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(FrameOfBoardsAndSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
