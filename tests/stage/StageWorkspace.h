/*
 * Builds the disk and global state that stage loading depends on, and takes it down again. Simple
 * shapes become mesh text, which SetUp writes under the relative paths the stage uses, after
 * moving into a directory of its own. It then points the game context at the fixture's object
 * manager. TearDown undoes this roughly in reverse, as the context and the mesh cache outlive each
 * test.
 */
#pragma once
// A scratch working directory with small meshes and stage files, a headless device and an empty
// object manager, so that stage loading runs as in the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../meshes/HeadlessDevice.h"
#include "app/GameContext.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectManager.h"

// Corners go around the edge, in either direction, because the split runs along the diagonal from
// corner 0 to corner 2.
struct Quad {
    D3DXVECTOR3 corners[4];
};

// .x text of the quads, each split in two triangles whose normals point away from inside.
inline std::string MeshText(const std::vector<Quad>& quads, const D3DXVECTOR3& inside) {
    std::string vertices, faces;
    int index = 0;
    for (const Quad& quad : quads) {
        D3DXVECTOR3 c[4] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]};
        D3DXVECTOR3 edge1 = c[1] - c[0], edge2 = c[2] - c[0], normal;
        D3DXVec3Cross(&normal, &edge1, &edge2);
        D3DXVECTOR3 outward = c[0] - inside;
        // Swapping corners 1 and 3 reverses the winding and so flips the normal, while the
        // diagonal stays the same.
        if (D3DXVec3Dot(&normal, &outward) < 0) std::swap(c[1], c[3]);
        for (const D3DXVECTOR3& v : c) {
            vertices += std::to_string(v.x) + ";" + std::to_string(v.y) + ";" + std::to_string(v.z) + ";,\n";
        }
        // Quads share no vertices: the first gives triangles 0,1,2 and 0,2,3, the second 4,5,6 and
        // 4,6,7.
        faces += "3;" + std::to_string(index) + "," + std::to_string(index + 1) + "," + std::to_string(index + 2) + ";,\n";
        faces += "3;" + std::to_string(index) + "," + std::to_string(index + 2) + "," + std::to_string(index + 3) + ";,\n";
        index += 4;
    }
    // Entries are separated by a comma, but the last one must close the list with a semicolon.
    vertices.replace(vertices.size() - 2, 2, ";\n");
    faces.replace(faces.size() - 2, 2, ";\n");
    return "xof 0303txt 0032\nMesh {\n" + std::to_string(index) + ";\n" + vertices +
           std::to_string(quads.size() * 2) + ";\n" + faces + "}\n";
}

// A flat square of half-size 100 at height y, facing up.
inline std::string FlatGround(float y) {
    return MeshText({{{{-100, y, -100}, {-100, y, 100}, {100, y, 100}, {100, y, -100}}}}, D3DXVECTOR3(0, y - 1, 0));
}

// A cube with corners at (±h, ±h, ±h).
inline std::string Box(float h) {
    std::vector<Quad> quads;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            Quad quad;
            for (int i = 0; i < 4; ++i) {
                // Corners 0 to 3 visit (-h,-h), (h,-h), (h,h) and (-h,h), around the edge as a
                // Quad requires. Opposite sides come out wound alike, and MeshText turns the ones
                // that face inward.
                float u = (i == 1 || i == 2) ? h : -h, v = (i >= 2) ? h : -h;
                float xyz[3];
                xyz[axis] = side;
                xyz[(axis + 1) % 3] = u;
                xyz[(axis + 2) % 3] = v;
                quad.corners[i] = D3DXVECTOR3(xyz[0], xyz[1], xyz[2]);
            }
            quads.push_back(quad);
        }
    }
    return MeshText(quads, D3DXVECTOR3(0, 0, 0));
}

class StageWorkspace : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        namespace fs = std::filesystem;
        previous = fs::current_path();
        directory = fs::temp_directory_path() / ("stage-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        // Opening a file for writing does not create its folders, so they must exist before the
        // first Write.
        for (const char* sub : {"Stage/Area", "Stage/Objects", "Resources/Mesh/Ground", "Resources/Mesh/Sky",
                                "Resources/Mesh/House", "Resources/Mesh/AreaObject"}) {
            fs::create_directories(directory / sub);
        }
        fs::current_path(directory);
        // Each ground of areas 0 to 2 lies at its own height, so a test can tell them apart.
        for (int g = 0; g < 3; ++g) {
            Write("Resources/Mesh/Ground/Ground" + std::to_string(g) + ".x", FlatGround(10.0f * g));
            Write("Resources/Mesh/Ground/CollisionGround" + std::to_string(g) + ".x", FlatGround(10.0f * g));
        }
        // There is no sky 2; a test that wants it has to write the mesh itself.
        for (int s : {0, 1, 3, 4}) Write("Resources/Mesh/Sky/Sky" + std::to_string(s) + ".x", Box(500));
        Write("Resources/Mesh/House/House.x", Box(2));
        Write("Resources/Mesh/AreaObject/areaChanger.x", Box(1));
        Write("Resources/Mesh/AreaObject/entranceMesh.x", Box(1));
        GameContext::Instance().objects = &objects;
    }
    void TearDown() override {
        // The objects go while the context still points at their manager, and the pointer is
        // cleared before the manager is destroyed with the fixture.
        objects.ClearAll();
        GameContext::Instance().objects = nullptr;
        // Every test uses the same relative mesh paths, so a mesh left in the cache could stand in
        // for a file the next test changed or removed.
        Velokit::ResourceCache::Instance().Clear();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
        HeadlessDeviceTest::TearDown();
    }

    // Binary mode keeps line endings as given. The stream closes at the end of the statement, so
    // the text can be read back at once.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Asks the shared cache, so a test can check that the stage holds the very mesh cached for a
    // path.
    static std::shared_ptr<Velokit::CMesh> Mesh(const std::string& path) {
        return Velokit::ResourceCache::Instance().GetMesh(path);
    }

    ObjectManager objects;
    std::filesystem::path directory;
    std::filesystem::path previous;
};
