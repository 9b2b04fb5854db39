// Ray tests on a 30,000-triangle ground, the ray scene's tree against testing every triangle, and the CPU
// skinning of a 2,000-vertex, 20-bone mesh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <sstream>

#include "../tests/meshes/BruteForceRay.h"
#include "platform/D3DXLoadMesh.h"
#include "velokit/CAllocateHierarchy.h"
#include "velokit/CSkinMesh.h"

namespace {

// Loads the ground on the first call and hands the same mesh to both ray benchmarks afterwards. It
// lives until the process ends, so callers must not release it.
ID3DXMesh* Ground() {
    static ID3DXMesh* ground = [] {
        std::string text = GroundText(150, 100, 2.0f);  // 30,000 triangles
        ID3DXMesh* mesh = nullptr;
        D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, &mesh);
        return mesh;
    }();
    return ground;
}

// Downward rays over the ground, as the stage asks them.
std::vector<D3DXVECTOR3> RayOrigins(int count) {
    // The fixed seed gives the same rays on each call, so repeated runs measure the same work. The
    // ranges equal GroundText's arguments multiplied out, 150 x 2 = 300 and 100 x 2 = 200; change
    // them together.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 300), z(0, 200);
    std::vector<D3DXVECTOR3> origins;
    for (int i = 0; i < count; ++i) origins.emplace_back(x(random), 50.0f, z(random));
    return origins;
}

// One ray per iteration against the shared ground, which is loaded before the timed loop starts.
void BM_GroundRaysTree(benchmark::State& state) {
    ID3DXMesh* ground = Ground();
    std::vector<D3DXVECTOR3> origins = RayOrigins(1024);
    D3DXVECTOR3 down(0, -1, 0);
    std::size_t next = 0;
    for (auto _ : state) {
        BOOL hit = 0;
        float distance = 0;
        // The index wraps after 1,024 rays, so the loop can run for any number of iterations.
        // Face, barycentric coordinates and the list of all hits are passed as null: only the hit
        // flag and the distance are asked for.
        D3DXIntersect(ground, &origins[next++ % origins.size()], &down, &hit, nullptr, nullptr, nullptr, &distance,
                      nullptr, nullptr);
        benchmark::DoNotOptimize(distance);
    }
    // One item is one ray, so the reported items per second are rays per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundRaysTree);

// Both ways in one run, so the ratio compares like with like on the same machine state.
void BM_GroundRaysTreeOverBruteForce(benchmark::State& state) {
    ID3DXMesh* ground = Ground();
    std::vector<D3DXVECTOR3> origins = RayOrigins(256);
    D3DXVECTOR3 down(0, -1, 0);
    using Clock = std::chrono::steady_clock;
    // The library's own time covers both ways together, so each half is summed separately here.
    double treeSeconds = 0, bruteSeconds = 0;
    std::int64_t treeRays = 0, bruteRays = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const D3DXVECTOR3& origin : origins) {
            BOOL hit = 0;
            float distance = 0;
            D3DXIntersect(ground, &origin, &down, &hit, nullptr, nullptr, nullptr, &distance, nullptr, nullptr);
            benchmark::DoNotOptimize(distance);
        }
        auto middle = Clock::now();
        // Testing every triangle is slow, so only the first four origins go this way: 4 x 30,000 =
        // 120,000 triangles per iteration. The uneven ray counts don't matter, as the counters
        // compare rates per ray.
        for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(BruteForceIntersect(*ground, origins[i], down).distance);
        auto end = Clock::now();
        treeSeconds += std::chrono::duration<double>(middle - start).count();
        bruteSeconds += std::chrono::duration<double>(end - middle).count();
        treeRays += static_cast<std::int64_t>(origins.size());
        bruteRays += 4;
    }
    state.counters["tree_rays_per_s"] = treeRays / treeSeconds;
    state.counters["brute_force_rays_per_s"] = bruteRays / bruteSeconds;
    // With 256 tree rays in 1 ms and 4 brute-force rays in 4 ms, the rates are 256,000 and 1,000
    // per second and this counter shows 256.
    state.counters["tree_over_brute_force"] = (treeRays / treeSeconds) / (bruteRays / bruteSeconds);
}
BENCHMARK(BM_GroundRaysTreeOverBruteForce)->Unit(benchmark::kMillisecond);

// A 40 x 50 vertex sheet; every vertex follows two of 20 bones.
std::string SkinnedSheetText() {
    constexpr int columns = 40, rows = 50, bones = 20;
    std::ostringstream text;
    text << "xof 0303txt 0032\nFrame Root {\nMesh Sheet {\n" << columns * rows << ";\n";
    // Vertices are written row by row, so vertex v lies in row v / columns; the faces and the bone
    // bands below both count on it.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) text << c << ";" << r << ";0;,\n";
    text << ";\n" << (columns - 1) * (rows - 1) << ";\n";
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // Each cell is one quad. For r = 1, c = 2 the first corner is 42 and the face reads
            // 42, 82, 83, 43.
            int a = r * columns + c;
            text << "4;" << a << "," << a + columns << "," << a + columns + 1 << "," << a + 1 << ";,\n";
        }
    // A single normal serves the whole sheet, and every face corner refers to it by index 0.
    text << ";\nMeshNormals { 1; 0;0;-1;; " << (columns - 1) * (rows - 1) << ";\n";
    for (int f = 0; f < (columns - 1) * (rows - 1); ++f) text << "4;0,0,0,0;,\n";
    text << ";}\n";
    for (int b = 0; b < bones; ++b) {
        // The rows fall in one band per bone; a band's vertices follow its bone and the next one by half each.
        std::ostringstream vertices, weights;
        int count = 0;
        for (int v = 0; v < columns * rows; ++v) {
            // Integer division makes the bands alternate between three and two rows: rows 0 to 2
            // give band 0, rows 3 and 4 band 1, and row 49 band 19.
            int band = (v / columns) * bones / rows;
            // The remainder wraps the last band round to bone 0, so its vertices also get two
            // bones and their weights add up to 1. Each bone takes one three-row and one two-row
            // band, 5 x 40 = 200 vertices.
            if (band == b || (band + 1) % bones == b) {
                vertices << (count ? "," : "") << v;
                weights << (count ? "," : "") << 0.5f;
                ++count;
            }
        }
        // The sixteen numbers are the bone's offset matrix, here the identity, so the pose
        // matrices alone move the vertices.
        text << "SkinWeights { \"Bone" << b << "\"; " << count << "; " << vertices.str() << "; " << weights.str()
             << "; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    }
    text << "}\n";
    for (int b = 0; b < bones; ++b) text << "Frame Bone" << b << " {}\n";
    text << "}\n";
    return text.str();
}

void BM_SkinTwoThousandVerticesTwentyBones(benchmark::State& state) {
    std::string text = SkinnedSheetText();
    Velokit::CAllocateHierarchy allocator;
    D3DXFRAME* root = nullptr;
    if (FAILED(D3DXLoadMeshHierarchyFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED,
                                                  nullptr, &allocator, nullptr, &root, nullptr))) {
        // SkipWithError doesn't leave the function; without the return, the code below would use a
        // hierarchy that isn't there.
        state.SkipWithError("the sheet did not load");
        return;
    }
    // The cast relies on the allocator given to the loader having built this container. The mesh
    // is written inside Root, so its container is expected on the root frame.
    auto* container = static_cast<Velokit::D3DXMESHCONTAINER_EX*>(root->pMeshContainer);
    // Sized once and never grown afterwards, since the pointers collected below point into it.
    std::vector<D3DXMATRIX> bones(container->pSkinInfo->GetNumBones());
    std::vector<const D3DXMATRIX*> pointers;
    for (std::size_t b = 0; b < bones.size(); ++b) {
        // Each bone turns 0.05 radians further than the one before, from 0 for bone 0 to 0.95 for
        // bone 19, so the two bones of a vertex always differ.
        D3DXMatrixRotationY(&bones[b], 0.05f * static_cast<float>(b));
        pointers.push_back(&bones[b]);
    }
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    for (auto _ : state) {
        // No device: the blend runs, the draw is skipped.
        Velokit::DrawContainer(container, pointers.data(), world);
        // Makes the compiler treat the skinned vertices as read, so that the writes aren't
        // dropped.
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = container->origMesh->GetNumVertices();
    state.counters["bones"] = static_cast<double>(bones.size());
    // The hierarchy goes back through the allocator that made it, which must still be alive here.
    D3DXFrameDestroy(root, &allocator);
}
BENCHMARK(BM_SkinTwoThousandVerticesTwentyBones)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
