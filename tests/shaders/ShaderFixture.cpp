/*
 * Sets up the scene that shader tests draw in and builds the sphere they draw. SetUp fills a
 * scratch folder with the effect files and a cube map, then makes it the process's current
 * directory, so relative paths resolve there until TearDown goes back. The camera belongs to the
 * fixture but is also published through GameContext, and LookFrom works on that same object.
 * MakeSphere stands apart from the fixture and needs just a device.
 */
#include "ShaderFixture.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/GameContext.h"
#include "platform/ImageFile.h"
#include "platform/ID3DXMesh.h"

namespace graphics_test {

namespace fs = std::filesystem;

void ShaderTest::SetUp() {
    DeviceTest::SetUp();
    // A skip inside the base SetUp returns from that function alone, so it has to be checked here.
    // TearDown still runs afterwards and finds previousDir empty and camera null.
    if (IsSkipped()) return;
    workDir = ScratchDir();
    // Files left by an earlier test, including any that WriteFile replaced, have to go first:
    // fs::copy with its default options fails on a file that already exists.
    fs::remove_all(fs::path(workDir) / "FxFiles");
    fs::copy(fs::path(DRIZZLE_DATA_DIR) / "FxFiles", fs::path(workDir) / "FxFiles");
    WriteCubeMap();
    previousDir = fs::current_path().string();
    fs::current_path(workDir);

    GraphicsDevice::Instance().SetDirectionalLight(D3DXVECTOR3(0, -1, 0), D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1.0f},
                                                   D3DCOLORVALUE{0.65f, 0.65f, 0.65f, 0.85f},
                                                   D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 0.5f});
    camera = new Velokit::Camera();
    D3DXMatrixPerspectiveFovLH(&camera->projection, D3DX_PI / 3.0f, 1280.0f / 720.0f, 0.1f, 3000.0f);
    Device()->SetTransform(D3DTS_PROJECTION, &camera->projection);
    GameContext::Instance().camera = camera;
    LookFrom(D3DXVECTOR3(0, 0, -5), D3DXVECTOR3(0, 0, 0));
    Device()->SetRenderState(D3DRS_LIGHTING, 1);
}

void ShaderTest::TearDown() {
    // previousDir is set just before the directory changes, so an empty one means SetUp never got
    // that far.
    if (!previousDir.empty()) fs::current_path(previousDir);
    // The shared pointer is cleared before the delete so that GameContext never holds a dangling
    // camera.
    GameContext::Instance().camera = nullptr;
    delete camera;
    DeviceTest::TearDown();
}

void ShaderTest::WriteFile(const std::string& relative, const std::string& text) {
    fs::path path = fs::path(workDir) / relative;
    fs::create_directories(path.parent_path());
    // Binary mode and the string's own length keep zero bytes and line ends as they are. The
    // temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

namespace {

// Stores the value lowest byte first, whatever the host's byte order; 128 becomes 80 00 00 00 in
// hex. The string must already reach at + 4 bytes.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// An uncompressed 32-bit DDS cube map, 32 texels a side, each face one colour.
void ShaderTest::WriteCubeMap() {
    constexpr std::uint32_t kEdge = 32;
    // Four bytes of magic and a 124-byte header, so each offset below is the header field's own
    // offset plus 4. Fields not written stay zero.
    std::string bytes(128, '\0');
    bytes.replace(0, 4, "DDS ");
    Put32(bytes, 4, 124);
    Put32(bytes, 8, 0x1 | 0x2 | 0x4 | 0x1000);  // caps, height, width, pixel format
    Put32(bytes, 12, kEdge);
    Put32(bytes, 16, kEdge);
    Put32(bytes, 20, kEdge * 4);
    Put32(bytes, 76, 32);
    Put32(bytes, 80, 0x41);  // RGB with alpha
    Put32(bytes, 88, 32);
    // The four masks match D3DCOLOR's layout, which lets the loop below write a face colour
    // unchanged: 0xFFFF0000 is stored as 00 00 FF FF.
    Put32(bytes, 92, 0x00FF0000u);
    Put32(bytes, 96, 0x0000FF00u);
    Put32(bytes, 100, 0x000000FFu);
    Put32(bytes, 104, 0xFF000000u);
    Put32(bytes, 108, 0x1000 | 0x8);
    Put32(bytes, 112, 0x200 | 0xFC00);
    // Faces follow the header with no padding or smaller mip levels between them: 6 * 32 * 32 * 4
    // = 24576 bytes, 24704 with the header.
    for (D3DCOLOR face : kCubeFaces) {
        for (std::uint32_t i = 0; i < kEdge * kEdge; ++i) {
            std::size_t at = bytes.size();
            bytes.resize(at + 4);
            Put32(bytes, at, face);
        }
    }
    WriteFile("Resources/Texture/CubeMap.dds", bytes);
}

void ShaderTest::LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    D3DXMATRIX view;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The camera keeps its placement in the world, which is the inverse of a view matrix. The eye
    // must differ from the target and must not look straight up or down, or the view has no
    // inverse.
    D3DXMatrixInverse(&camera->world, nullptr, &view);
    camera->ApplyView();
}

bool ShaderTest::SavePicture(const std::string& name) { return WritePng(workDir + "/" + name, 1280, 720, pixels); }

namespace {

D3DMATERIAL9 Material(const D3DCOLORVALUE& diffuse, float power) {
    D3DMATERIAL9 m{};
    m.Diffuse = diffuse;
    m.Ambient = diffuse;
    m.Specular = D3DCOLORVALUE{1, 1, 1, 1};
    m.Power = power;
    return m;
}

// u = 0 faces the camera: the middle of a white stripe.
D3DCOLOR Stripes(int x, int) { return ((x + 2) / 4) % 2 == 0 ? 0xFFFFFFFFu : 0xFF808080u; }

}  // namespace

std::shared_ptr<Velokit::CMesh> MakeSphere(IDirect3DDevice9* device, const D3DCOLORVALUE& upper,
                                           const D3DCOLORVALUE& lower, float specularPower) {
    constexpr int kRings = 32;  // even: the equator is a ring of vertices
    constexpr int kSegments = 48;
    // One column more than there are segments: the first and last share a position but carry u = 0
    // and u = 1, so the texture does not run backwards across the seam. That gives 33 * 49 = 1617
    // vertices, well within 16-bit indices.
    constexpr DWORD kVertices = (kRings + 1) * (kSegments + 1);
    constexpr DWORD kFaces = kRings * kSegments * 2;
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXCreateMeshFVF(kFaces, kVertices, D3DXMESH_MANAGED, 0x112, device, &mesh), S_OK);
    MeshVertex* vertices = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    for (int ring = 0; ring <= kRings; ++ring) {
        float theta = D3DX_PI * ring / kRings;  // from the top
        for (int segment = 0; segment <= kSegments; ++segment) {
            // Segment 0 faces the camera at -Z; longitude grows toward +X.
            float phi = 2 * D3DX_PI * segment / kSegments - D3DX_PI;
            // At segment 12 of 48 phi is -pi/2, so x = sin(theta) and z = 0: a quarter turn to +X
            // with u = 0.25. With radius 1 the position doubles as the normal.
            float x = -std::sin(theta) * std::sin(phi);
            float y = std::cos(theta);
            float z = std::sin(theta) * std::cos(phi);
            vertices[ring * (kSegments + 1) + segment] =
                MeshVertex{x, y, z, x, y, z, static_cast<float>(segment) / kSegments, static_cast<float>(ring) / kRings};
        }
    }
    mesh->UnlockVertexBuffer();
    std::uint16_t* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    DWORD* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    int face = 0;
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            auto at = [](int r, int s) { return static_cast<std::uint16_t>(r * (kSegments + 1) + s); };
            // Clockwise seen from outside, as Direct3D's front faces are.
            const std::uint16_t quad[6] = {at(ring, segment),     at(ring, segment + 1), at(ring + 1, segment),
                                           at(ring, segment + 1), at(ring + 1, segment + 1), at(ring + 1, segment)};
            for (int k = 0; k < 6; ++k) indices[face * 3 + k] = quad[k];
            // Both triangles of a quad get the same material. Rings 0 to 15 lie above the equator,
            // so faces 0 to 1535 use material 0 and the other 1536 use material 1.
            attributes[face] = attributes[face + 1] = ring < kRings / 2 ? 0 : 1;
            face += 2;
        }
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockAttributeBuffer();

    auto sphere = std::make_shared<Velokit::CMesh>();
    sphere->mesh = mesh;
    sphere->materialCount = 2;
    sphere->materials = {Material(upper, specularPower), Material(lower, specularPower)};
    sphere->textures = std::make_unique<Velokit::CTexture[]>(2);
    // Texels 30, 31, 0 and 1 are all white, so the stripe runs unbroken over the seam. The second
    // texture is left unloaded for the lower half.
    sphere->textures[0].LoadFromFile(WriteTestPng("stripes.png", 32, 32, Stripes), false);
    return sphere;
}

}  // namespace graphics_test
