/*
 * Builds small static models in code from boxes, spheres, lathed profiles, sheets and hand-listed
 * faces. Each builder starts its own MeshBuilder, registers its materials first to get their
 * indices, appends geometry under those indices and returns the finished mesh by value, so no
 * state passes from one model to another. The helpers in the unnamed namespace cover placement,
 * flat-faced solids, gable roofs and eyes. Shapes are laid out around a local origin with +Y up,
 * and touching pieces often overlap a little to hide the joint.
 */
#include "Props.h"

#include <cmath>

#include "Palette.h"

namespace {

Mat4 At(Vec3 p) { return Mat4::Translation(p); }
// The left factor acts first: the shape is scaled about its own origin, then moved. Swapped, the
// offset p would be scaled as well.
Mat4 ScaledAt(Vec3 s, Vec3 p) { return Mat4::Scaling(s) * Mat4::Translation(p); }

// A closed solid from a list of convex faces, each given by its corners.
void Solid(MeshBuilder& b, int material, const std::vector<std::vector<Vec3>>& faces,
           Vec3 centre) {
    b.BeginPart(material);
    for (const auto& face : faces) {
        std::vector<int> corners;
        Vec3 mid;
        for (Vec3 p : face) {
            // Each face adds its own vertices, so neighbouring faces share none along an edge.
            // Texture coordinates come straight from position, one repeat for every 20 units (1 /
            // 0.05).
            corners.push_back(b.V(p, p.x * 0.05f + p.z * 0.05f, -p.y * 0.05f));
            mid = mid + p;
        }
        mid = mid * (1.0f / static_cast<float>(face.size()));
        // The faces are listed without a consistent winding, so the direction from the solid's
        // centre to the face's mean point is what tells the outside from the inside. This works
        // only while centre lies behind each face. An empty face would already have divided by
        // zero above.
        b.Polygon(corners, mid - centre);
    }
    b.EndPart(false);
}

// Gable roof with its ridge along X: a triangular prism, flat underneath.
void GableRoof(MeshBuilder& b, int roof, int gable, float halfX, float halfZ, float eave,
               float ridge) {
    // A point inside the prism, halfway up. For the house (eave 21.5, ridge 35) it is at y 28.25,
    // so the front slope gets an outward hint along +Z and the underside one straight down.
    Vec3 c{0, (eave + ridge) * 0.5f, 0};
    Solid(b, roof,
          {{{-halfX, eave, halfZ}, {halfX, eave, halfZ}, {halfX, ridge, 0}, {-halfX, ridge, 0}},
           {{-halfX, eave, -halfZ}, {halfX, eave, -halfZ}, {halfX, ridge, 0}, {-halfX, ridge, 0}},
           {{-halfX, eave, -halfZ}, {halfX, eave, -halfZ}, {halfX, eave, halfZ}, {-halfX, eave, halfZ}}},
          c);
    // The gable ends are a second solid only because they take another material. Together with the
    // three faces above they close the prism, hence the same centre.
    Solid(b, gable,
          {{{-halfX, eave, -halfZ}, {-halfX, eave, halfZ}, {-halfX, ridge, 0}},
           {{halfX, eave, -halfZ}, {halfX, eave, halfZ}, {halfX, ridge, 0}}},
          c);
}

void Eyes(MeshBuilder& b, int ink, Vec3 centre, float spacing, float size) {
    for (float side : {-1.0f, 1.0f}) {
        b.Sphere(size, 6, 5, ink, ScaledAt({1, 1.4f, 0.5f}, centre + Vec3{side * spacing, 0, 0}));
    }
}

}  // namespace

// Lathe takes {radius, height} pairs, listed here from the bottom up; a profile that starts and
// ends at radius 0 leaves no hole at either end. The 0.85 scale flattens the body from front to
// back.
Mesh MakeRainyManBody() {
    MeshBuilder b;
    int body = b.AddMaterial(Mat(Palette::kRainBody, "rainyMan.png", 30));
    int dark = b.AddMaterial(Mat(Palette::kRainDark, "rainyMan.png", 30));
    // A soft body of water, widest at the chest, running down into the skirt.
    b.Lathe({{0, -2.8f}, {1.2f, -2.6f}, {1.45f, -1.4f}, {1.75f, 0.3f}, {1.6f, 1.6f}, {0.9f, 2.5f},
             {0, 2.8f}},
            12, body, true, Mat4::Scaling({1, 1, 0.85f}));
    // Arms that hang like runs of water, each ending in a drop.
    for (float side : {-1.0f, 1.0f}) {
        b.Limb({side * 1.45f, 1.4f, 0}, {side * 2.4f, -0.5f, 0.35f}, 0.48f, 0.3f, 6, body, 0);
        // The longer taper is at the bottom, so the drop hangs point down, from y -2 to -0.55,
        // just below the arm's end at -0.5.
        b.Lathe({{0, -1.0f}, {0.22f, -0.55f}, {0.4f, -0.05f}, {0.3f, 0.3f}, {0, 0.45f}}, 8, dark, true,
                At({side * 2.5f, -1.0f, 0.4f}));
    }
    return b.mesh;
}

Mesh MakeRainyManHead() {
    MeshBuilder b;
    int head = b.AddMaterial(Mat(Palette::kRainBody, "rainyMan.png", 30));
    int ink = b.AddMaterial(Mat(Palette::kInk, "", 30));
    // A raindrop, point up, sitting on the neck.
    b.Lathe({{0, -0.1f}, {1.1f, 0.2f}, {1.65f, 1.1f}, {1.6f, 2.0f}, {1.1f, 2.9f}, {0.5f, 3.7f},
             {0.12f, 4.4f}, {0, 4.6f}},
            12, head, true, Mat4{});
    // At y 1.5 the head's radius is about 1.63. An eye's centre lies about 1.55 from the axis
    // (0.55 aside, 1.45 forward) and reaches 0.12 further forward, so it only just breaks the
    // surface: a wider head at this height would swallow the eyes.
    Eyes(b, ink, {0, 1.5f, 1.45f}, 0.55f, 0.24f);
    // A frown.
    b.Lathe({{0, -0.08f}, {0.4f, 0}, {0, 0.08f}}, 8, ink, true,
            Mat4::Scaling({1, 1, 0.3f}) * Mat4::RotationAxis({1, 0, 0}, -0.3f) * At({0, 0.75f, 1.5f}));
    return b.mesh;
}

Mesh MakeRainyManSkirt() {
    MeshBuilder b;
    int skirt = b.AddMaterial(Mat(Palette::kRainDark, "rainyMan.png", 30));
    // A bell that ends in eight drips.
    b.Sheet(
        skirt, 24, 4,
        [](float u, float f) {
            float a = 2 * kPi * u;
            // Runs from 0 to 1 eight times round the hem. With 24 columns there are three samples
            // to a drip, giving 1, 0.25 and 0.25, so each drip is a single pointed column. Keep
            // the column count a multiple of 8 and above 8; with 8 every sample would be 1 and the
            // hem would be level.
            float drip = 0.5f + 0.5f * PortableMath::Cos(8 * a);
            float r = 1.35f + 1.9f * f * f + 0.25f * f * drip;
            // The drip term grows with f squared, so the top ring stays level at radius 1.35 and y
            // 0.4. At the hem a drip's tip is at radius 3.5 and y -3.7, and the columns between
            // end at about y -2.9.
            return Vec3{r * PortableMath::Cos(a), 0.4f - 3.0f * f - 1.1f * f * f * drip, r * PortableMath::Sin(a)};
        },
        [](Vec3 p) { return Vec3{p.x, 0, p.z}; }, true);
    return b.mesh;
}

Mesh MakeInsectBody() {
    MeshBuilder b;
    int shell = b.AddMaterial(Mat(Palette::kInsect, "insectBody.png", 40));
    int ink = b.AddMaterial(Mat(Palette::kInk, "", 60));
    int leg = b.AddMaterial(Mat(Palette::kRainDark));
    // Few faces: there are swarms of these, each a few dozen pixels on screen.
    b.Sphere(1.2f, 10, 6, shell, ScaledAt({1, 0.95f, 1.1f}, {0, 0, 0}));
    // The long rear part covers z -5.1 to -0.7 and so runs into the middle one, which ends at
    // -1.32. The head overlaps it in the same way at the front, which is +Z.
    b.Sphere(1.0f, 10, 8, shell, ScaledAt({0.95f, 0.85f, 2.2f}, {0, -0.2f, -2.9f}));
    b.Sphere(0.85f, 10, 6, shell, At({0, 0.15f, 1.7f}));
    for (float side : {-1.0f, 1.0f}) {
        b.Sphere(0.5f, 8, 6, ink, At({side * 0.55f, 0.35f, 2.1f}));
        // Feelers.
        b.Rod({side * 0.3f, 0.8f, 2.2f}, {side * 0.9f, 1.9f, 3.2f}, 0.07f, 0.05f, 3, leg);
        for (int k = 0; k < 3; ++k) {
            // Three pairs of legs at z 0.7, 0 and -0.7. The hips lie on or inside the middle
            // sphere, so the open ends of the rods do not show.
            float z = 0.7f - 0.7f * static_cast<float>(k);
            Vec3 hip{side * 0.8f, -0.6f, z};
            Vec3 knee{side * 1.7f, -1.1f, z + 0.2f};
            Vec3 foot{side * 1.9f, -2.3f, z - 0.1f};
            b.Rod(hip, knee, 0.12f, 0.1f, 4, leg);
            b.Rod(knee, foot, 0.1f, 0.06f, 4, leg);
        }
    }
    return b.mesh;
}

Mesh MakeInsectWing() {
    MeshBuilder b;
    int wing = b.AddMaterial(Mat(Palette::kWing, "insectWing.png", 60));
    // A thin leaf standing up from its root; the body flaps it out to the side. Its blade is
    // turned a little about its span, so that an insect coming at the boy shows its wings' faces,
    // not only their edges.
    constexpr float kTwist = 0.6f;
    b.Sheet(
        wing, 1, 6,
        [](float u, float f) {
            // Half the blade's width: about 0.2 at the root, widest near the middle and 0 at the
            // tip. Without the min, f = 1 would give the sine of 1.1 pi, which is negative, and
            // the two edges would cross before the tip.
            float half = 1.25f * PortableMath::Sin(kPi * std::min(1.0f, f * 1.05f + 0.05f));
            float edge = u < 0.5f ? half : -half * 0.8f;
            // With a single column, u is just 0 or 1, one for each edge. The -0.6 * f term sweeps
            // the blade backwards towards its tip.
            float chord = -0.6f * f + edge;
            return Vec3{PortableMath::Sin(kTwist) * chord, 0.3f + 5.2f * f, PortableMath::Cos(kTwist) * chord};
        },
        [](Vec3) { return Vec3{PortableMath::Cos(kTwist), 0, -PortableMath::Sin(kTwist)}; }, false);
    return b.mesh;
}

Mesh MakeWaterBall() {
    MeshBuilder b;
    int water = b.AddMaterial(Mat(Palette::kWater, "waterBall.png", 60));
    // Radius 1 about the origin, so a uniform scale applied to the mesh equals the ball's radius.
    b.Sphere(1.0f, 16, 12, water, Mat4{});
    return b.mesh;
}

Mesh MakeHouse() {
    MeshBuilder b;
    int wall = b.AddMaterial(Mat(Palette::kPlaster, "houseWall.png"));
    int roof = b.AddMaterial(Mat(Palette::kRoof, "houseRoof.png"));
    int wood = b.AddMaterial(Mat(Palette::kWood, "houseWood.png"));
    int stone = b.AddMaterial(Mat(Palette::kStone, "stone.png"));
    int lamp = b.AddMaterial(Mat(Palette::kLamp, "", 8, {0.8f, 0.55f, 0.25f}));
    b.Box({36, 2, 30}, stone, At({0, 1, 0}));
    b.Box({34, 20, 28}, wall, At({0, 12, 0}));
    // The roof starts at 21.5, half a unit below the wall tops at 22, and overhangs the walls by 2
    // at the gables and 5.5 at front and back. Raising the walls means raising the eave with them.
    GableRoof(b, roof, wall, 19, 19.5f, 21.5f, 35);
    // The chimney's foot, at y 27, is under the roof surface even on its lower side, where the
    // slope is at about 29.5. Its top, at 39, clears the ridge by 4.
    b.Box({4, 12, 4}, stone, At({10, 33, -6}));
    // Front: door, porch roof on two posts, warm windows.
    b.Box({7, 12, 0.8f}, wood, At({0, 8, 14.2f}));
    b.Box({20, 1, 9}, roof, At({0, 18.5f, 18}));
    for (float x : {-8.5f, 8.5f}) {
        b.Box({1.2f, 16, 1.2f}, wood, At({x, 10, 21.8f}));
    }
    for (float x : {-11.0f, 11.0f}) {
        b.Box({6, 5, 0.6f}, lamp, At({x, 13, 14.1f}));
        b.Box({7, 0.8f, 1.4f}, wood, At({x, 10.2f, 14.5f}));
    }
    // The panes are sunk 0.2 into the wall and stand 0.4 out of it. Flush with the wall at x 17
    // they would flicker against it.
    for (float x : {-17.1f, 17.1f}) {
        b.Box({0.6f, 5, 6}, lamp, At({x, 13, 0}));
    }
    return b.mesh;
}

Mesh MakeRestingPlace() {
    MeshBuilder b;
    int stone = b.AddMaterial(Mat(Palette::kStone, "stone.png"));
    int wood = b.AddMaterial(Mat(Palette::kWood, "houseWood.png"));
    int roof = b.AddMaterial(Mat(Palette::kRoof, "houseRoof.png"));
    int lamp = b.AddMaterial(Mat(Palette::kLamp, "", 8, {0.8f, 0.55f, 0.25f}));
    b.Box({30, 0.8f, 24}, stone, At({0, 0.4f, 0}));
    for (float x : {-13.0f, 13.0f}) {
        for (float z : {-10.0f, 10.0f}) {
            // Posts run from y 0.75 to 18.25, a little into the slab below and through the roof's
            // underside at 18.
            b.Box({1.6f, 17.5f, 1.6f}, wood, At({x, 9.5f, z}));
        }
    }
    // Hipped roof over the posts.
    const float e = 18, r = 25, hx = 17, hz = 14, rx = 7;
    Solid(b, roof,
          {{{-hx, e, hz}, {hx, e, hz}, {rx, r, 0}, {-rx, r, 0}},
           {{-hx, e, -hz}, {hx, e, -hz}, {rx, r, 0}, {-rx, r, 0}},
           {{-hx, e, -hz}, {-hx, e, hz}, {-rx, r, 0}},
           {{hx, e, -hz}, {hx, e, hz}, {rx, r, 0}},
           {{-hx, e, -hz}, {hx, e, -hz}, {hx, e, hz}, {-hx, e, hz}}},
          {0, (e + r) * 0.5f, 0});
    b.Box({28, 1.2f, 1.2f}, wood, At({0, 17.4f, 10}));
    b.Box({28, 1.2f, 1.2f}, wood, At({0, 17.4f, -10}));
    // Bench and a lantern under the roof.
    b.Box({14, 0.8f, 3.5f}, wood, At({0, 4, -6}));
    for (float x : {-6.0f, 6.0f}) {
        // The legs reach from 0.6 to 3.8, overlapping both the slab's top at 0.8 and the seat's
        // underside at 3.6.
        b.Box({0.8f, 3.2f, 3}, wood, At({x, 2.2f, -6}));
    }
    b.Box({0.3f, 2, 0.3f}, wood, At({0, 16.5f, 0}));
    b.Box({1.6f, 2, 1.6f}, lamp, At({0, 14.6f, 0}));
    return b.mesh;
}

Mesh MakeGoalAura() {
    MeshBuilder b;
    int glow = b.AddMaterial(Mat(Palette::kSun, "goalAura.png", 8, {0.6f, 0.45f, 0.2f}));
    int core = b.AddMaterial(Mat(Palette::kSunCore, "goalAura.png", 8, {0.9f, 0.8f, 0.5f}));
    int stone = b.AddMaterial(Mat(Palette::kStone, "stone.png"));
    b.Lathe({{0, 0}, {11, 0}, {11, 0.6f}, {10, 1.0f}, {0, 1.0f}}, 16, stone, false, Mat4{});
    // A ring of light crystals around a floating sun.
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 8;
        // Tall and short crystals alternate, with tips about 14 and 11 above the ground once the
        // 2.2 point and the 0.8 base are added. An even number of crystals keeps the pattern
        // unbroken round the ring.
        float h = i % 2 == 0 ? 11.0f : 8.0f;
        b.Lathe({{0, 0}, {1.1f, 0.2f}, {1.0f, h}, {0, h + 2.2f}}, 6, glow, false,
                Mat4::RotationAxis({PortableMath::Cos(a), 0, PortableMath::Sin(a)}, 0.12f) *
                    At({9 * PortableMath::Sin(a), 0.8f, 9 * PortableMath::Cos(a)}));
    }
    b.Sphere(2.6f, 10, 8, core, At({0, 15, 0}), 0, false);
    b.Lathe({{3.6f, -0.2f}, {4.2f, 0}, {3.6f, 0.2f}}, 16, glow, false,
            Mat4::RotationAxis({1, 0, 0.3f}, 0.4f) * At({0, 15, 0}));
    // The same ring with its profile reversed. The profile is an open V, so one pass covers one
    // side of it, and the second supplies faces turned the other way.
    b.Lathe({{3.6f, 0.2f}, {4.2f, 0}, {3.6f, -0.2f}}, 16, glow, false,
            Mat4::RotationAxis({1, 0, 0.3f}, 0.4f) * At({0, 15, 0}));
    return b.mesh;
}

Mesh MakeSunnyItem() {
    MeshBuilder b;
    int sun = b.AddMaterial(Mat(Palette::kSun, "sunItem.png", 8, {0.7f, 0.55f, 0.2f}));
    b.Sphere(0.5f, 10, 8, sun, Mat4{}, 0, false);
    return b.mesh;
}

Mesh MakeSunEffect() {
    MeshBuilder b;
    int ray = b.AddMaterial(Mat(Palette::kSun, "sunRay.png", 8, {0.8f, 0.6f, 0.25f}));
    int halo = b.AddMaterial(Mat({1.0f, 0.8f, 0.45f, 0.3f}, "sunRay.png", 8, {0.6f, 0.45f, 0.2f}));
    // Rays in three planes, so that the glow shows whichever way it is seen while it turns
    // about its X axis: long and short ones in the plane it turns in, shorter across it.
    struct Fan {
        Vec3 up;
        Vec3 across;
        // Even, so that long and short rays still alternate where the last meets the first.
        int count;
        float longRay;
        float shortRay;
        // Offset as a fraction of the step between rays: 0.2 with 8 rays is 9 degrees. The first
        // two fans share the Y axis, and without it their rays there would coincide.
        float phase;
    };
    const Fan fans[] = {
        {{0, 1, 0}, {0, 0, 1}, 12, 1.9f, 1.4f, 0},
        {{0, 1, 0}, {1, 0, 0}, 8, 1.5f, 1.1f, 0.2f},
        {{1, 0, 0}, {0, 0, 1}, 8, 1.5f, 1.1f, 0.4f},
    };
    b.BeginPart(ray);
    for (const Fan& fan : fans) {
        Vec3 normal = Cross(fan.up, fan.across);
        for (int i = 0; i < fan.count; ++i) {
            float a = 2 * kPi * (static_cast<float>(i) + fan.phase) / static_cast<float>(fan.count);
            Vec3 dir = fan.up * PortableMath::Cos(a) + fan.across * PortableMath::Sin(a);
            Vec3 side = fan.across * PortableMath::Cos(a) - fan.up * PortableMath::Sin(a);
            float len = i % 2 == 0 ? fan.longRay : fan.shortRay;
            int root = b.V(dir * 0.55f, 0.5f, 1);
            // Each ray is a kite from 0.55 out, widest at 0.9. Every length in the table is above
            // 0.9; a shorter one would fold the tip back between the shoulders.
            int l = b.V(dir * 0.9f + side * 0.16f, 0, 0.6f);
            int tip = b.V(dir * len, 0.5f, 0);
            int r = b.V(dir * 0.9f - side * 0.16f, 1, 0.6f);
            b.Polygon({root, l, tip, r}, normal);
        }
    }
    b.EndPart(false);
    // Called before the halo is added, while the mesh holds nothing but the rays, which are flat
    // and would otherwise be seen from one side only.
    b.DoubleSideFrom(0);
    // A faint shell of light round the ball.
    b.Sphere(0.8f, 12, 8, halo, Mat4{}, 0, true);
    return b.mesh;
}

Mesh MakeAreaChanger() {
    MeshBuilder b;
    int swirl = b.AddMaterial(Mat({0.62f, 0.62f, 0.95f, 1}, "", 40, {0.2f, 0.2f, 0.4f}));
    int ring = b.AddMaterial(Mat(Palette::kSun, "", 8, {0.5f, 0.4f, 0.1f}));
    b.Sphere(0.5f, 12, 8, swirl, Mat4{}, 0, false);
    // The ring starts 0.02 outside the ball's radius of 0.5, and is laid twice with opposite
    // profiles, as in the goal's ring.
    b.Lathe({{0.52f, -0.03f}, {0.62f, 0}, {0.52f, 0.03f}}, 16, ring, false, Mat4{});
    b.Lathe({{0.52f, 0.03f}, {0.62f, 0}, {0.52f, -0.03f}}, 16, ring, false, Mat4{});
    return b.mesh;
}

// The arrow is two flat layers, at y 0.5 and 0.1, with no side walls. The centre passed to Solid
// is at 0.3, between them, so the upper faces are turned up and the lower ones down.
Mesh MakeEntranceMarker() {
    MeshBuilder b;
    int arrow = b.AddMaterial(Mat({0.45f, 0.85f, 0.55f, 1}, "", 8, {0.1f, 0.3f, 0.15f}));
    int post = b.AddMaterial(Mat(Palette::kSun, "", 8, {0.5f, 0.4f, 0.1f}));
    // An arrow on the ground pointing the way the boy will face.
    Solid(b, arrow,
          {{{-1.2f, 0.5f, -4}, {1.2f, 0.5f, -4}, {1.2f, 0.5f, 1}, {-1.2f, 0.5f, 1}},
           {{-3, 0.5f, 1}, {3, 0.5f, 1}, {0, 0.5f, 5}},
           {{-1.2f, 0.1f, -4}, {1.2f, 0.1f, -4}, {1.2f, 0.1f, 1}, {-1.2f, 0.1f, 1}},
           {{-3, 0.1f, 1}, {3, 0.1f, 1}, {0, 0.1f, 5}}},
          {0, 0.3f, 0});
    b.Limb({0, 0, 0}, {0, 12, 0}, 0.2f, 0.2f, 6, post, 0);
    b.Sphere(0.8f, 8, 6, post, At({0, 13, 0}), 0, false);
    return b.mesh;
}
