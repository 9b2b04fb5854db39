#include "Skylid.h"

#include <cmath>

#include "Palette.h"

namespace {

constexpr float kPivot = 6.5f;  // where the ribs meet the shaft

// The open canopy, measured from the pivot: a dome whose crown stands above the pivot and
// whose rim hangs below it, over the boy's head and about as wide as the guard's reach.
constexpr float kCrown = 1.6f;
constexpr float kRimDrop = 1.8f;
constexpr float kRimRadius = 5.2f;
// Each panel covers its eighth of the dome and a little of its neighbours', so there are no gaps.
constexpr float kPanelOverlap = 1.12f;
// Fully open: panels widened by this, ribs shortened to this and tilted 45 degrees out.
constexpr float kOpenWidth = 8.6f;
constexpr float kOpenShortening = 0.8f;
// The ribs are the stretchers under the dome: from the pivot up and out to the cloth.
constexpr float kStretcherLength = 2.3f;

const Vec3 kRibAxes[8] = {{1, 0, 0},  {0.5f, 0, 0.5f}, {0, 0, 1},  {-1, 0, 1},
                          {-1, 0, 0}, {-1, 0, -1},     {0, 0, -1}, {1, 0, -1}};

void AddHandleAndShaft(MeshBuilder& b) {
    int grip = b.AddMaterial(Mat(Palette::kWood));
    int knob = b.AddMaterial(Mat(Palette::kCoatTrim, "", 24));
    int metal = b.AddMaterial(Mat(Palette::kMetal, "", 40));
    b.Sphere(0.42f, 10, 6, knob, Mat4::Translation({0, -1.4f, 0}));
    b.Limb({0, -1.3f, 0}, {0, 0.3f, 0}, 0.3f, 0.3f, 10, grip, 0);
    // The shaft runs on through the pivot to the dome's crown and a little tip above it.
    b.Limb({0, 0.2f, 0}, {0, kPivot + kCrown + 0.5f, 0}, 0.12f, 0.09f, 8, metal, 0);
    b.Lathe({{0, kPivot - 0.3f}, {0.3f, kPivot - 0.2f}, {0.3f, kPivot + 0.2f}, {0, kPivot + 0.3f}},
            10, metal, true, Mat4{});
}

}  // namespace

Mat4 SkylidRibPose(int n, int i) {
    float t = static_cast<float>(n) / 10.0f;
    float s = 1.0f - static_cast<float>(n) / 50.0f;
    Quat q = AxisAngle(kRibAxes[i], 0.7853982f * t);
    return Mat4::Scaling({1, s, 1}) * Mat4::Rotation(q) * Mat4::Translation({0, kPivot, 0});
}

Mat4 SkylidPanelPose(int n, int i) {
    float w = 4.0f + static_cast<float>(n) * 4.6f / 10.0f;
    return Mat4::Scaling({w, 1, 1}) * Mat4::Translation({0, 0, -0.015f}) *
           Mat4::RotationAxis({0, -1, 0}, static_cast<float>(i) * 0.785385f) * SkylidRibPose(n, i);
}

Mesh MakeSkylidRib() {
    MeshBuilder b;
    int metal = b.AddMaterial(Mat(Palette::kMetal, "", 40));
    int bead = b.AddMaterial(Mat(Palette::kCoatTrim, "", 24));
    b.Limb({0, 0, 0}, {0, kStretcherLength, 0}, 0.08f, 0.06f, 6, metal, 0);
    b.Sphere(0.13f, 6, 4, bead, Mat4::Translation({0, kStretcherLength, 0}));
    return b.mesh;
}

// The panel is modelled in the frame of its rib, so that the open pose (widened along X,
// shortened along Y, tilted 45 degrees out about its rib's axis) lays it on the dome: a point
// at `out` from the shaft and `up` above the pivot lies at y = (out + up) / (0.8 sqrt 2),
// z = (out - up) / sqrt 2. Folded, the same panels stand as narrow petals tilted up, and the
// unfolding opens them out and down into the dome.
Mesh MakeSkylidPanel() {
    MeshBuilder b;
    int cloth = b.AddMaterial(Mat(Palette::kCanopyCloth, "skylidCloth.png", 12));
    const float root2 = std::sqrt(2.0f);
    auto onDome = [root2](float u, float fy) {
        float fx = u * 2 - 1;
        float out = kRimRadius * fy;
        float across = out * PortableMath::Tan(kPi / 8) * kPanelOverlap * fx;
        // The cloth sags a little between the ribs toward the rim: soft scallops.
        float up = kCrown - (kCrown + kRimDrop) * fy * fy - 0.35f * fx * fx * fy * fy;
        return Vec3{across / kOpenWidth, (out + up) / (kOpenShortening * root2), (out - up) / root2 + 0.015f};
    };
    b.Sheet(cloth, 4, 8, onDome, [](Vec3) { return Vec3{0, 1, -0.1f}; }, true);
    return b.mesh;
}

Mesh MakeClosedSkylid() {
    MeshBuilder b;
    AddHandleAndShaft(b);
    int cloth = b.AddMaterial(Mat(Palette::kCanopyCloth, "skylidCloth.png", 12));
    int metal = b.AddMaterial(Mat(Palette::kMetal, "", 40));
    float top = kPivot + kSkylidRibLength;
    // The folded cloth: eight soft pleats widening toward the rib tips.
    b.Lathe({{0.12f, kPivot}, {0.3f, kPivot + 0.5f}, {0.62f, top - 1.6f}, {0.66f, top - 0.7f},
             {0.3f, top - 0.1f}, {0.0f, top}},
            8, cloth, false, Mat4::RotationAxis({0, 1, 0}, kPi / 8));
    b.Lathe({{0.09f, top - 0.1f}, {0.0f, top + 0.8f}}, 6, metal, true, Mat4{});
    return b.mesh;
}

Mesh MakeMiddleSkylid() {
    MeshBuilder b;
    AddHandleAndShaft(b);
    return b.mesh;
}

Mesh MakeOpenSkylid() {
    MeshBuilder b;
    AddHandleAndShaft(b);
    Mesh rib = MakeSkylidRib();
    Mesh panel = MakeSkylidPanel();
    for (int i = 0; i < 8; ++i) {
        b.Append(rib, SkylidRibPose(10, i));
        b.Append(panel, SkylidPanelPose(10, i));
    }
    return b.mesh;
}
