/*
 * Tests the reader of text .x files at two levels: ReadXScene, which gives the parsed frames,
 * meshes and animations or throws XFileError, and the mesh loader, which flattens a file into one
 * ID3DXMesh. Fixture files are compared with what Assimp makes of them, while short texts written
 * in place pin down vertex splitting, animation keys, references and error messages. Further cases
 * check that hostile sizes are refused and that adjacency stays within one mesh. Meshes and
 * buffers handed out by the loader are released by the test that asked for them.
 */
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "Fixtures.h"
#include "platform/XFileReader.h"
#include "platform/XFileScene.h"

namespace {

using Point = std::array<float, 3>;

// A set drops order and duplicates, so two importers that split or order vertices differently
// still compare equal. The floats are compared exactly, without tolerance.
std::set<Point> OurPositions(ID3DXMesh* mesh) {
    std::set<Point> points;
    for (DWORD i = 0; i < mesh->GetNumVertices(); ++i) {
        const D3DXVECTOR3& p = mesh->Position(i);
        points.insert({p.x, p.y, p.z});
    }
    return points;
}

TEST(XFileReader, AgreesWithAssimpOnEveryFixture) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FixturePath(""))) {
        if (entry.path().extension() != ".x") continue;
        ++files;
        std::string path = entry.path().string();
        SCOPED_TRACE(path);
        ID3DXMesh* mesh = nullptr;
        ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr, nullptr, &mesh),
                  S_OK);
        // The flags bring Assimp's result into the loader's form: polygons cut into triangles,
        // frame transforms applied to the vertices, and the left-handed axes of .x files in place
        // of Assimp's right-handed default.
        const aiScene* scene = aiImportFile(path.c_str(), aiProcess_Triangulate | aiProcess_PreTransformVertices |
                                                              aiProcess_MakeLeftHanded);
        ASSERT_NE(scene, nullptr) << aiGetErrorString();
        unsigned faces = 0;
        std::set<Point> theirs;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* part = scene->mMeshes[m];
            // Assimp may divide one mesh into several, for instance by material, so its faces are
            // summed before they are compared with our single mesh.
            faces += part->mNumFaces;
            for (unsigned i = 0; i < part->mNumVertices; ++i) {
                theirs.insert({part->mVertices[i].x, part->mVertices[i].y, part->mVertices[i].z});
            }
        }
        EXPECT_EQ(mesh->GetNumFaces(), faces);
        EXPECT_EQ(OurPositions(mesh), theirs);
        aiReleaseImport(scene);
        mesh->Release();
    }
    // Without a minimum, an empty or misplaced fixture folder would pass with nothing compared.
    EXPECT_GE(files, 4);
}

TEST(XFileReader, SplitsVerticesOnlyWhereCornerNormalsDiffer) {
    // A quad whose two triangles share an edge: with one normal they share vertices, with a
    // crease the second triangle's corners on the shared edge get vertices of their own.
    const std::string head = "xof 0303txt 0032\nMesh {4; 0;0;0;, 1;0;0;, 1;0;1;, 0;0;1;; 2; 3;0,3,2;, 3;0,2,1;;\n";
    struct Case {
        const char* name;
        std::string normals;
        DWORD vertices;
    };
    // In the crease case corners 0 and 2 each carry two different normals and need a second
    // vertex: 4 + 2 = 6. The case of two equal normals uses different indices with the same value
    // and stays at 4, so normals must be compared by value, not by index.
    const Case cases[] = {
        {"no normals", "", 4},
        {"one shared normal", "MeshNormals {1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;;}", 4},
        {"two equal normals", "MeshNormals {2; 0;1;0;, 0;1;0;; 2; 3;0,0,0;, 3;1,1,1;;}", 4},
        {"a crease", "MeshNormals {2; 0;1;0;, 1;0;0;; 2; 3;0,0,0;, 3;1,1,1;;}", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3DXMesh* mesh = MeshFromText(head + c.normals + "}\n");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetNumFaces(), 2u);
        EXPECT_EQ(mesh->GetNumVertices(), c.vertices);
        mesh->Release();
    }
}

TEST(XFileReader, FansPolygonsAndPlacesMeshesByTheirFrames) {
    ID3DXMesh* mesh = nullptr;
    std::string path = FixturePath("twoframes.x");
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, &mesh), S_OK);
    // A pentagon (3 triangles) at the origin and the same pentagon moved by the child frame.
    EXPECT_EQ(mesh->GetNumFaces(), 6u);
    float highest = 0;
    for (DWORD i = 0; i < mesh->GetNumVertices(); ++i) highest = std::max(highest, mesh->Position(i).y);
    // Only a loader that applies the child frame's transform reaches this height.
    EXPECT_FLOAT_EQ(highest, 5.0f + 10.0f);
    mesh->Release();
}

TEST(XFileReader, ReadsKeysOfEveryType) {
    // The first number in a key object is its type: 0 for rotation with four values, 1 for scale
    // and 2 for translation with three each, 4 for a whole matrix with sixteen. Then come the
    // number of keys and, for each key, its time, its value count and its values.
    const std::string text = R"(xof 0303txt 0032
AnimTicksPerSecond { 30; }
Frame Root { Frame Arm { } }
AnimationSet Wave {
 Animation { { Arm }
  AnimationKey { 0; 2; 0;4;1.0,0.0,0.0,0.0;;, 10;4;0.0,1.0,0.0,0.0;;; }
  AnimationKey { 1; 1; 5;3;2.0,2.0,2.0;;; }
  AnimationKey { 2; 2; 10;3;0,0,1;;, 0;3;0,0,0;;; }
 }
 Animation { { Root }
  AnimationKey { 4; 1; 20;16; 2,0,0,0, 0,2,0,0, 0,0,2,0, 1,2,3,1;;; }
 }
}
)";
    XScene scene = ReadXScene(text, "keys.x");
    EXPECT_EQ(scene.ticksPerSecond, 30.0);
    ASSERT_EQ(scene.animationSets.size(), 1u);
    const XAnimationSet& set = scene.animationSets[0];
    EXPECT_EQ(set.name, "Wave");
    ASSERT_EQ(set.animations.size(), 2u);
    const XAnimation& arm = set.animations[0];
    EXPECT_EQ(arm.frameName, "Arm");
    ASSERT_EQ(arm.rotations.size(), 2u);
    // The file writes w first.
    EXPECT_EQ(arm.rotations[0].value, D3DXQUATERNION(0, 0, 0, 1));
    EXPECT_EQ(arm.rotations[1].value, D3DXQUATERNION(1, 0, 0, 0));
    EXPECT_EQ(arm.scales[0].value, D3DXVECTOR3(2, 2, 2));
    // Keys out of order are put in time order.
    EXPECT_EQ(arm.translations[0].time, 0.0f);
    // The file lists time 10 before time 0, so the value written first must end up second.
    EXPECT_EQ(arm.translations[1].value, D3DXVECTOR3(0, 0, 1));
    const XAnimation& root = set.animations[1];
    ASSERT_EQ(root.rotations.size(), 1u);
    // A matrix key is split into a rotation, a scale and a translation. The diagonal of 2 becomes
    // the scale, the last row 1,2,3 the translation, and no turn remains.
    EXPECT_EQ(root.rotations[0].time, 20.0f);
    EXPECT_NEAR(root.scales[0].value.y, 2.0f, 1e-6f);
    EXPECT_EQ(root.translations[0].value, D3DXVECTOR3(1, 2, 3));
    // A quaternion and its negative describe the same rotation, so w may come out as 1 or -1.
    EXPECT_NEAR(std::fabs(root.rotations[0].value.w), 1.0f, 1e-6f);
}

// A reference names its object, gives its GUID too, or gives only the GUID (in any case). Assimp
// reads no GUIDs, so this file is not among the fixtures it checks.
TEST(XFileReader, FollowsReferencesByNameAndByGuid) {
    const std::string text = R"(xof 0303txt 0032
Material Red {
 <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F01>
 1.0;0.0;0.0;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;
}
Material Green {
 <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F02>
 0.0;1.0;0.0;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;
}
Material {
 <7a1c0e52-3b1d-4c6f-9e21-5d0a4b8c1f03>
 0.0;0.0;1.0;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;
}
Frame Body {
 <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F10>
 Mesh Strip {
  5;
  0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;1.0;0.0;, 2.0;1.0;0.0;;
  3;
  3;0,2,1;, 3;1,2,3;, 3;1,3,4;;
  MeshMaterialList {
   3; 3; 0, 1, 2;;
   { Red }
   { Green <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F02> }
   { <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F03> }
  }
 }
 Frame Arm {
  <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F11>
 }
}
AnimationSet Wave {
 Animation {
  { Arm <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F11> }
  AnimationKey { 2; 1; 0;3;0.0,1.0,0.0;;; }
 }
 Animation {
  { <7A1C0E52-3B1D-4C6F-9E21-5D0A4B8C1F10> }
  AnimationKey { 2; 1; 0;3;0.0,2.0,0.0;;; }
 }
}
)";
    XScene scene = ReadXScene(text, "references.x");
    // Arm is nested inside Body, so only Body counts as a top-level frame.
    ASSERT_EQ(scene.frames.size(), 1u);
    ASSERT_EQ(scene.frames[0].meshes.size(), 1u);
    const XMesh& strip = scene.frames[0].meshes[0];
    EXPECT_EQ(strip.faceMaterials, (std::vector<DWORD>{0, 1, 2}));
    // One distinct colour per material shows that each reference reached its own target and that
    // the list kept the file's order, which the face indices 0, 1, 2 depend on.
    const D3DXVECTOR3 colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ASSERT_EQ(strip.materials.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const D3DCOLORVALUE& c = strip.materials[i].faceColor;
        EXPECT_EQ(D3DXVECTOR3(c.r, c.g, c.b), colours[i]) << "material " << i;
    }
    ASSERT_EQ(scene.animationSets.size(), 1u);
    std::vector<std::string> animated;
    for (const XAnimation& animation : scene.animationSets[0].animations) animated.push_back(animation.frameName);
    // The second animation gives only a GUID, yet its frameName is Body: references are resolved
    // to names while reading, so later code can match frames by name alone.
    EXPECT_EQ(animated, (std::vector<std::string>{"Arm", "Body"}));

    // The loader takes the same file whole.
    DWORD materials = 0;
    ID3DXMesh* mesh = MeshFromText(text, &materials);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(materials, 3u);
    EXPECT_EQ(mesh->GetNumFaces(), 3u);
    mesh->Release();
}

TEST(XFileReader, ReportsMalformedFilesWithTheLine) {
    const std::string cube = "xof 0303txt 0032\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The messages are beginnings or fragments, matched by substring. Counts are checked against
    // what the text holds, so a vertex count of a billion gives an error instead of a huge
    // allocation. GUIDs are printed in lower case, however the file wrote them.
    const Case cases[] = {
        {"empty", "", "bad.x:1: not a DirectX .x file"},
        {"binary", "xof 0303bin 0032", "bad.x:1: only text"},
        {"no mesh", cube + "Frame A {}\n", "no mesh with faces"},
        {"unclosed object", cube + "Mesh {\n3;\n", "bad.x:2: Mesh is not closed"},
        {"vertex count beyond the values", cube + "Mesh {\n1000000000;\n0;0;0;;\n1;3;0,0,0;;}\n", "bad.x:3: Mesh: vertex count is more"},
        {"corner out of range", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1;\n3;0,1,7;;\n}\n", "bad.x:5: Mesh: corner index 7 is out of range"},
        {"two-corner face", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n2; 2;0,1;, 3;0,1,2;, 3;0,1,2;;\n}\n", "bad.x:4: Mesh: face 0 has fewer than 3"},
        {"negative count", cube + "Mesh {\n-3;\n}\n", "bad.x:3: Mesh: vertex count must be a whole number"},
        {"bad number", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,2;;\n MeshNormals { 1; 1.2.3;0;0;; 1; 3;0,0,0;; }\n}\n", "bad.x:5: bad number \"1.2.3\""},
        {"normal faces do not match", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,2;;\nMeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; }\n}\n", "bad.x:5: MeshNormals: 2 faces for a mesh of 1"},
        {"missing material", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,2;;\nMeshMaterialList { 1; 1; 0;;\n{ Nowhere }\n}\n}\n", "bad.x:6: no material named Nowhere"},
        {"material index out of range", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,2;;\nMeshMaterialList { 1; 1; 4;; }\n}\n", "bad.x:5: MeshMaterialList: material index 4 is out of range"},
        {"short texture coordinates", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,2;;\nMeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n", "bad.x:5: MeshTextureCoords: 2 coordinates for 3"},
        {"rotation key with three values", cube + "AnimationSet A { Animation { { B }\nAnimationKey { 0; 1; 0;3;1,0,0;;; } } }\n", "bad.x:3: AnimationKey: key of type 0 needs 4"},
        {"unknown key type", cube + "AnimationSet A { Animation { { B }\nAnimationKey { 7; 0; } } }\n", "bad.x:3: AnimationKey: key type 7 is out of range"},
        {"flat matrix key", cube + "AnimationSet A { Animation { { B }\nAnimationKey { 4; 1; 0;16;0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1;;; } } }\n", "bad.x:3: AnimationKey: matrix key 0 has a flat axis"},
        {"string where a number goes", cube + "Mesh {\n\"three\";\n}\n", "bad.x:3: Mesh: expected a number for vertex count"},
        {"stray character", cube + "Mesh {\n3; @\n}\n", "bad.x:3: unexpected character '@'"},
        {"unterminated string", cube + "Frame A {\n\"open\n}\n", "bad.x:3: unterminated string"},
        {"reference without a name", cube + "Frame A {\n{ }\n}\n", "bad.x:3: expected a name in a reference"},
        {"reference with a number", cube + "Frame A {\n{ 7 }\n}\n", "bad.x:3: expected a name in a reference"},
        {"reference to an unknown GUID", cube + "Mesh {\n3; 0;0;0;, 1;0;0;, 0;1;0;;\n1; 3;0,1,2;;\nMeshMaterialList { 1; 1; 0;;\n{ <01234567-89AB-CDEF-0123-456789ABCDEF> }\n}\n}\n",
         "bad.x:6: no material with GUID <01234567-89ab-cdef-0123-456789abcdef>"},
        {"reference with two names", cube + "Frame A {\n{ B C }\n}\n", "bad.x:3: expected '}' after the reference to B"},
        {"reference with two GUIDs", cube + "Frame A {\n{ <1> <2> }\n}\n", "bad.x:3: expected '}' after the reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty when the text is accepted, and then the search for the expected fragment
        // fails the case.
        std::string message;
        try {
            XScene scene = ReadXScene(c.text, "bad.x");
            bool hasFaces = false;
            for (const XFrame& frame : scene.frames) {
                for (const XMesh& mesh : frame.meshes) hasFaces = hasFaces || mesh.faces.Count() > 0;
            }
            // ReadXScene accepts a scene without faces, so this case sets the message itself. The
            // loader call below must still refuse such a text.
            if (!hasFaces) message = "no mesh with faces";
        } catch (const XFileError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The loader refuses the same text without crashing.
        EXPECT_EQ(MeshFromText(c.text), nullptr);
    }
}

// Shapes that would take time or memory far beyond the file's own size are refused.
TEST(XFileReader, RefusesFilesThatWouldGrowBeyondTheirSize) {
    auto repeat = [](const std::string& part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += part;
        return text;
    };
    const std::string head = "xof 0303txt 0032\n";
    const std::string triangle = "Mesh {3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"deep nesting", head + repeat("Frame {", 100000), "objects nested too deeply"},
        {"many frames", head + repeat("Frame {}\n", 1025), "deep.x:1026: more than 1024 frames"},
        {"many sets", head + repeat("AnimationSet {}\n", 257), "deep.x:258: more than 256 animation sets"},
        {"one vertex under many bones", head + triangle + repeat("SkinWeights { \"b\"; 1; 0; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n", 65) + "}\n",
         "deep.x:67: vertex 0 has more than 64 bone weights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        try {
            ReadXScene(c.text, "deep.x");
        } catch (const XFileError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // Repeated lists: only the first counts, so later ones cannot multiply the work.
    XScene scene = ReadXScene(head + triangle + "MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }\n" +
                                  "MeshMaterialList { 0; 0; }\n}\n",
                              "lists.x");
    // A mesh written outside any frame is still reached through frames[0], so code that walks the
    // frames sees it too.
    EXPECT_EQ(scene.frames[0].meshes[0].materials.size(), 1u);
}

}  // namespace

namespace {

TEST(XFileReader, AdjacencyJoinsFacesAcrossSharedEdgesOfOneMeshOnly) {
    struct Case {
        const char* file;
        int linkedEdges;
        DWORD secondMeshStart;  // the first face of the second mesh, or 0 for one mesh
    };
    // The closed cube: every edge has a face on each side. Two pentagons: only the two inner
    // edges of each fan, and never from one pentagon to the other.
    const Case cases[] = {{"Cube/cube.x", 36, 0}, {"twoframes.x", 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = FixturePath(c.file);
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer* adjacency = nullptr;
        ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), 0, nullptr, &adjacency, nullptr, nullptr, nullptr, &mesh), S_OK);
        // The buffer holds three entries per face, one for each edge, in face order.
        ASSERT_EQ(adjacency->GetBufferSize(), mesh->GetNumFaces() * 3 * sizeof(DWORD));
        const auto* neighbours = static_cast<const DWORD*>(adjacency->GetBufferPointer());
        int linked = 0;
        for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
            for (DWORD k = 0; k < 3; ++k) {
                DWORD other = neighbours[3 * f + k];
                // This value marks an edge with no face on the other side, such as the rim of a
                // pentagon, and must be skipped before the entry is used as an index.
                if (other == 0xFFFFFFFFu) continue;
                ++linked;
                // Has to stop the test on failure, because other indexes the buffer a few lines
                // below.
                ASSERT_LT(other, mesh->GetNumFaces());
                if (c.secondMeshStart > 0) {
                    // Both faces must lie on the same side of the boundary: faces 0 to 2 belong to
                    // the first pentagon, 3 to 5 to the second.
                    EXPECT_EQ(f < c.secondMeshStart, other < c.secondMeshStart) << "face " << f << " and " << other;
                }
                // Neighbours agree: the other face names this one back.
                const DWORD* back = &neighbours[3 * other];
                EXPECT_TRUE(back[0] == f || back[1] == f || back[2] == f) << "face " << f;
            }
        }
        EXPECT_EQ(linked, c.linkedEdges);
        adjacency->Release();
        mesh->Release();
    }
}

}  // namespace
