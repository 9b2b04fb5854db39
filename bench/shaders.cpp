// One frame of the play field's lit meshes: a model-shaded sky backdrop filling the screen, a
// reflective ground of 8,192 triangles and 200 model-shaded objects of 512 triangles each,
// against the 16 ms frame budget.
// Needs a display: xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_shaders
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameContext.h"
#include "BenchDisplay.h"
#include "app/GraphicsDevice.h"
#include "platform/ID3DXMesh.h"
#include "velokit/ShaderManager.h"

namespace {

constexpr int kObjects = 200;

// The vertex buffer is written through this type, so its eight floats, 32 bytes, must keep
// matching the 0x112 format given to D3DXCreateMeshFVF.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// A square grid of cells x cells, size wide, gently waved so that the light varies over it.
std::shared_ptr<Velokit::CMesh> MakeGrid(IDirect3DDevice9* device, int cells, float size) {
    // One more vertex than cells along each side: 64 cells give 65 x 65 = 4,225 vertices and 8,192
    // triangles, 16 cells give 289 and 512.
    const int side = cells + 1;
    ID3DXMesh* mesh = nullptr;
    // Without D3DXMESH_32BIT the indices are 16 bits wide, so cells may be 255 at most: 256 x 256
    // vertices use up the last index, 65,535.
    D3DXCreateMeshFVF(cells * cells * 2, side * side, D3DXMESH_MANAGED, 0x112, device, &mesh);
    Vertex* vertices = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            float u = static_cast<float>(column) / cells;
            float v = static_cast<float>(row) / cells;
            float wave = 0.05f * size * std::sin(u * 12) * std::cos(v * 9);
            // Before normalizing, the normal leans by up to 0.3 along x and z whatever the size,
            // so the light varies as much over a small object as over the ground.
            D3DXVECTOR3 normal(-std::cos(u * 12) * 0.3f, 1, std::sin(v * 9) * 0.3f);
            D3DXVec3Normalize(&normal, &normal);
            // The grid is centred on the origin, with row 0 at the far edge, +size / 2 in z. The
            // texture repeats four times each way.
            vertices[row * side + column] = Vertex{(u - 0.5f) * size, wave, (0.5f - v) * size, normal.x, normal.y,
                                                   normal.z, u * 4, v * 4};
        }
    }
    mesh->UnlockVertexBuffer();
    std::uint16_t* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    for (int row = 0, at = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            auto corner = [&](int r, int c) { return static_cast<std::uint16_t>(r * side + c); };
            // Both triangles run clockwise seen from above, the front side under Direct3D's
            // default culling. With 16 cells the first cell gives 0, 1, 17 and 1, 18, 17.
            for (std::uint16_t index : {corner(row, column), corner(row, column + 1), corner(row + 1, column),
                                        corner(row, column + 1), corner(row + 1, column + 1), corner(row + 1, column)}) {
                indices[at++] = index;
            }
        }
    }
    mesh->UnlockIndexBuffer();
    auto grid = std::make_shared<Velokit::CMesh>();
    grid->mesh = mesh;
    // The count must agree with the materials and textures below, one of each.
    grid->materialCount = 1;
    D3DMATERIAL9 material{};
    material.Diffuse = material.Ambient = D3DCOLORVALUE{0.6f, 0.62f, 0.65f, 1};
    material.Specular = D3DCOLORVALUE{1, 1, 1, 1};
    material.Power = 16;
    grid->materials = {material};
    grid->textures = std::make_unique<Velokit::CTexture[]>(1);
    return grid;
}

void FrameOfShadedMeshes(benchmark::State& state) {
    BenchDisplay display(state);
    if (!display.Ready()) return;
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    // Put back at the end, because the library may call this function several times while it looks
    // for an iteration count.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    Velokit::ShaderManager& shaders = Velokit::ShaderManager::Instance();
    shaders.Load();
    GameContext& context = GameContext::Instance();
    context.Initialize();

    IDirect3DDevice9* device = graphics.Device();
    auto ground = MakeGrid(device, 64, 400);
    auto object = MakeGrid(device, 16, 6);
    D3DXMATRIX groundWorld;
    D3DXMatrixIdentity(&groundWorld);
    // The sky stands far behind everything, facing the camera.
    auto sky = MakeGrid(device, 16, 4000);
    D3DXMATRIX skyWorld;
    // The quarter turn stands the grid upright: its up direction (0, 1, 0) becomes (0, 0, -1),
    // back towards the field.
    D3DXMatrixRotationX(&skyWorld, -D3DX_PI / 2);
    skyWorld._42 = 0;
    skyWorld._43 = 1500;
    std::vector<D3DXMATRIX> worlds(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        D3DXMATRIX turn;
        D3DXMatrixRotationX(&turn, 1.2f + 0.01f * static_cast<float>(i));
        D3DXMATRIX place;
        // Ten rows of twenty, x from -80 to 72 and z from 10 to 100. Object 45 is in column 5 of
        // row 2, at x = -40, z = 30.
        D3DXMatrixTranslation(&place, static_cast<float>(i % 20) * 8 - 80, 4, static_cast<float>(i / 20) * 10 + 10);
        // Turn first, then place: with row vectors the reverse order would swing each object
        // around the origin.
        worlds[i] = turn * place;
    }
    const D3DXVECTOR3 boy(0, 5, 20);

    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
        // The camera is updated inside the timed loop and ahead of the draws, so its cost counts
        // as part of the frame.
        context.camera->UpdateKeys();
        context.camera->UpdateFollow(&boy);
        shaders.model.DrawObject(skyWorld, sky);
        shaders.reflection.DrawObject(groundWorld, ground);
        for (const D3DXMATRIX& world : worlds) {
            shaders.model.DrawObject(world, object);
        }
        glFinish();  // the frame counts only once the GPU has drawn it
    }
    if (state.iterations() > 0) {
        state.counters["objects"] = kObjects;
        // The share is time over iterations x 16 ms: 100 frames in 0.8 s give 0.8 / 1.6 = 0.5.
        // Without iterations there is nothing to divide by, hence the check.
        ReportBudgetShare(state);
    }
    // The meshes go first, then the context and the shaders. The display was declared before them
    // all, so its destructor releases the device last.
    sky.reset();
    ground.reset();
    object.reset();
    context.Finalize();
    shaders.Release();
    std::filesystem::current_path(previous);
}

}  // namespace

// Wall time is used because the wait in glFinish would hardly show in this thread's CPU time.
BENCHMARK(FrameOfShadedMeshes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
