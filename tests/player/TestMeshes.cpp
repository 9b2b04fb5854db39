/*
 * Builds the test stage's meshes as DirectX .x text and puts such text on disk. Each shape is
 * gathered as a list of four-cornered faces, which one shared writer turns into vertices and
 * triangles. The shape builders only return strings; nothing reaches a file until a caller hands
 * the text to the scratch writer.
 */
#include "TestMeshes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace player_test {

namespace {

// Corners go round the edge in order, since the face is split along the diagonal from corner 0 to
// corner 2.
struct Quad {
    float corners[4][3];
};

std::string MeshText(const std::vector<Quad>& quads) {
    std::ostringstream out;
    out << "xof 0303txt 0032\nMesh {\n" << quads.size() * 4 << ";\n";
    for (size_t q = 0; q < quads.size(); ++q) {
        for (int c = 0; c < 4; ++c) {
            const float* p = quads[q].corners[c];
            // Every entry ends in a comma except the very last, whose semicolon closes the list.
            out << p[0] << ";" << p[1] << ";" << p[2] << ";" << (q + 1 == quads.size() && c == 3 ? ";" : ",") << "\n";
        }
    }
    out << quads.size() * 2 << ";\n";
    for (size_t q = 0; q < quads.size(); ++q) {
        // Quads share no vertices, so quad 1 starts at vertex 4 and gives triangles 4,5,6 and
        // 4,6,7.
        size_t b = q * 4;
        out << "3;" << b << "," << b + 1 << "," << b + 2 << ";,\n";
        out << "3;" << b << "," << b + 2 << "," << b + 3 << ";" << (q + 1 == quads.size() ? ";" : ",") << "\n";
    }
    out << "}\n";
    return out.str();
}

// The four upright sides of a box, and optionally its top and bottom.
std::vector<Quad> BoxSides(float h, float bottom, float top) {
    // Only the sides come from here; callers push any floor, top or bottom. The corner order makes
    // each side's edge cross product point outward.
    return {
        {{{-h, bottom, h}, {h, bottom, h}, {h, top, h}, {-h, top, h}}},
        {{{h, bottom, -h}, {-h, bottom, -h}, {-h, top, -h}, {h, top, -h}}},
        {{{h, bottom, h}, {h, bottom, -h}, {h, top, -h}, {h, top, h}}},
        {{{-h, bottom, -h}, {-h, bottom, h}, {-h, top, h}, {-h, top, -h}}},
    };
}

}  // namespace

std::string RoomMesh(float half, float wallHeight) {
    std::vector<Quad> quads = BoxSides(half, 0, wallHeight);
    quads.push_back({{{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}}});
    return MeshText(quads);
}

std::string BoxMesh(float half, float height) {
    std::vector<Quad> quads = BoxSides(half, 0, height);
    quads.push_back({{{-half, height, -half}, {-half, height, half}, {half, height, half}, {half, height, -half}}});
    quads.push_back({{{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}});
    return MeshText(quads);
}

std::string ShelterMesh(float half, float height) {
    std::vector<Quad> quads;
    quads.push_back({{{-half, height, -half}, {-half, height, half}, {half, height, half}, {half, height, -half}}});
    for (float x : {-half, half}) {
        for (float z : {-half, half}) {
            // A post is a single flat quad 0.4 wide, centred on the roof's corner, so it has no
            // depth along z.
            quads.push_back({{{x - 0.2f, 0, z}, {x + 0.2f, 0, z}, {x + 0.2f, height, z}, {x - 0.2f, height, z}}});
        }
    }
    return MeshText(quads);
}

std::string WriteScratch(const std::string& name, const std::string& text) {
    // The process id keeps test processes running at once out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("drizzle_player_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is returned; an existing file of that name is overwritten.
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace player_test
