#pragma once
// A hidden window's device in a scratch working folder that holds the game's effect files and
// a small test cube map, light 0 as the game sets it, and a camera 5 units in front of the
// origin looking along +Z.
#include <memory>
#include <string>

#include "GraphicsFixture.h"
#include "velokit/CMesh.h"
#include "velokit/Camera.h"

namespace graphics_test {

// The test cube map's faces: +X, -X, +Y, -Y, +Z, -Z.
constexpr D3DCOLOR kCubeFaces[6] = {0xFFFF0000u, 0xFF00FFFFu, 0xFF00FF00u, 0xFFFF00FFu, 0xFFFFFF00u, 0xFFFFFFFFu};

class ShaderTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text over a file of the working folder (creating its folder).
    void WriteFile(const std::string& relative, const std::string& text);
    void WriteCubeMap();
    // Places the camera's eye and aims it at the point; its view goes to the device.
    void LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& at);
    bool SavePicture(const std::string& name);

    std::string workDir;
    std::string previousDir;
    Velokit::Camera* camera = nullptr;
};

// A sphere of radius 1 about the origin: the upper half is material 0 with a texture of
// vertical white and grey stripes, the lower half material 1 without one.
std::shared_ptr<Velokit::CMesh> MakeSphere(IDirect3DDevice9* device, const D3DCOLORVALUE& upper,
                                           const D3DCOLORVALUE& lower, float specularPower);

}  // namespace graphics_test
