/*
 * Builds a skinned character in code: a skeleton, one mesh fitted to it and nine sampled animation
 * sets. MakeBoy lays out the bones first, since BuildBody reads joint positions from their bind
 * pose to place and weight the shapes. Each set comes from calling a pose function with a phase
 * for every tick, then turning the poses into one track per bone. BoneId ties these together: the
 * same number picks a bone's skeleton entry, bind matrix, pose angles and track.
 */
#include "Boy.h"

#include <cmath>
#include <functional>

#include "Palette.h"

namespace {

// The order must match the list in MakeBones, where these values also serve as parent indices.
// Each arm and leg must keep three consecutive values from the trunk outward, because SetArm and
// SetLeg reach the lower joints by adding 1 and 2.
enum BoneId {
    Center, Upper1, Upper2, Neck, Head,
    RightArm, RightForeArm, RightFist,
    LeftArm, LeftForeArm, LeftFist,
    RightThigh, RightShin, RightFoot,
    LeftThigh, LeftShin, LeftFoot,
    BoneCount
};

std::vector<Bone> MakeBones() {
    return {
        {"Center", -1, {0, 5.6f, 0}},      {"Upper1", Center, {0, 0.9f, 0}},
        {"Upper2", Upper1, {0, 1.5f, 0}},  {"Neck", Upper2, {0, 1.6f, 0}},
        {"Head", Neck, {0, 1.3f, 0}},      {"RightArm", Upper2, {1.55f, 1.2f, 0}},
        {"RightForeArm", RightArm, {0.2f, -1.9f, 0}},
        {"RightFist", RightForeArm, {0.1f, -1.8f, 0}},
        {"LeftArm", Upper2, {-1.55f, 1.2f, 0}},
        {"LeftForeArm", LeftArm, {-0.2f, -1.9f, 0}},
        {"LeftFist", LeftForeArm, {-0.1f, -1.8f, 0}},
        {"RightThigh", Center, {0.78f, -0.4f, 0}}, {"RightShin", RightThigh, {0, -2.4f, 0}},
        {"RightFoot", RightShin, {0, -2.3f, 0}},   {"LeftThigh", Center, {-0.78f, -0.4f, 0}},
        {"LeftShin", LeftThigh, {0, -2.4f, 0}},    {"LeftFoot", LeftShin, {0, -2.3f, 0}},
    };
}

// Blends two bones over a height band, so the coat bends softly at the waist.
MeshBuilder::WeightFn HeightBlend(int lower, int upper, float y0, float y1) {
    return [=](Vec3 p) {
        float t = Smoothstep(y0, y1, p.y);
        // Outside the band one bone takes the full weight and -1 marks the second slot as unused.
        // Inside, the two weights sum to 1: with a band from 5.2 to 6.5, a point at 5.85 gets 0.5
        // from each bone.
        if (t <= 0) return std::array<BoneWeight, 2>{BoneWeight{lower, 1}, BoneWeight{-1, 0}};
        if (t >= 1) return std::array<BoneWeight, 2>{BoneWeight{upper, 1}, BoneWeight{-1, 0}};
        return std::array<BoneWeight, 2>{BoneWeight{lower, 1 - t}, BoneWeight{upper, t}};
    };
}

void BuildBody(MeshBuilder& b, const std::vector<Mat4>& bind) {
    int coat = b.AddMaterial(Mat(Palette::kCoat, "boyCoat.png", 24));
    int trim = b.AddMaterial(Mat(Palette::kCoatTrim, "boyCoat.png", 24));
    int skin = b.AddMaterial(Mat(Palette::kSkin));
    int hair = b.AddMaterial(Mat(Palette::kHair));
    int ink = b.AddMaterial(Mat(Palette::kInk, "", 32));
    int trousers = b.AddMaterial(Mat(Palette::kTrousers, "boyCloth.png"));
    int boots = b.AddMaterial(Mat(Palette::kBoots, "", 32));
    // The fourth row holds the translation, so this gives a joint's place in the bind pose.
    // Vectors are rows here, which is why the products below scale first and translate second.
    auto at = [&](int bone) { return bind[bone].Row(3); };

    // Head, hair fringe and face.
    Vec3 head = at(Head) + Vec3{0, 0.3f, 0};
    b.Sphere(1.75f, 16, 12, skin, Mat4::Translation(head), Head);
    b.Sphere(1.0f, 12, 6, hair,
             Mat4::Scaling({1.55f, 0.7f, 1.2f}) * Mat4::Translation(head + Vec3{0, 1.05f, 0.35f}),
             Head);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 eye = head + Normalize({side * 0.38f, 0.02f, 0.92f}) * 1.66f;
        b.Sphere(0.22f, 8, 6, ink, Mat4::Scaling({1, 1.35f, 0.6f}) * Mat4::Translation(eye), Head);
        Vec3 cheek = head + Normalize({side * 0.6f, -0.32f, 0.74f}) * 1.68f;
        b.Sphere(0.26f, 8, 4, trim, Mat4::Scaling({1, 0.6f, 0.4f}) * Mat4::Translation(cheek), Head);
    }
    b.Sphere(0.16f, 8, 4, ink,
             Mat4::Scaling({1.6f, 0.6f, 0.6f}) *
                 Mat4::Translation(head + Normalize({0, -0.45f, 0.89f}) * 1.7f),
             Head);

    // The hood: a cap of a sphere around the head, open toward the face.
    {
        Vec3 face = Normalize({0, -0.35f, 1});
        Vec3 back = -face;
        Vec3 x{1, 0, 0};
        Vec3 z = Cross(x, back);
        std::vector<RingPoint> profile;
        const float R = 2.05f, rim = 2.1f;  // radians from the back pole to the rim
        // This point at radius 1.8, just clear of the head's 1.75, gives the rim its thickness.
        // The loop then follows the outer shell from the rim, past its widest part, to the pole,
        // where the radius reaches 0 and closes the cap.
        profile.push_back({1.8f * PortableMath::Sin(rim), 1.8f * PortableMath::Cos(rim)});
        for (int i = 0; i <= 8; ++i) {
            float phi = rim * (1.0f - static_cast<float>(i) / 8.0f);
            profile.push_back({R * PortableMath::Sin(phi), R * PortableMath::Cos(phi)});
        }
        b.Lathe(profile, 16, coat, true, Mat4::Basis(x, back, z, head), Head);
    }

    // Coat, widening into an A-line hem; flattened front to back.
    b.Lathe({{0.0f, 3.5f}, {2.35f, 3.5f}, {2.3f, 3.9f}, {2.0f, 5.0f}, {1.75f, 6.3f},
             {1.8f, 7.6f}, {1.85f, 8.8f}, {1.55f, 9.6f}, {0.95f, 10.0f}, {0.75f, 10.4f},
             {0.0f, 10.45f}},
            16, coat, true, Mat4::Scaling({1, 1, 0.78f}), Center,
            [](Vec3 p) {
                // Both bands give Upper1 the full weight at 6.5, so the weights stay continuous
                // where the two formulas meet.
                if (p.y < 6.5f) return HeightBlend(Center, Upper1, 5.2f, 6.5f)(p);
                return HeightBlend(Upper1, Upper2, 6.5f, 8.0f)(p);
            });
    // Hem band and buttons in the darker yellow.
    b.Lathe({{2.38f, 3.45f}, {2.4f, 3.7f}, {2.3f, 3.95f}}, 16, trim, true,
            Mat4::Scaling({1, 1, 0.78f}), Center);
    // The heights are 5.2, 6.5 and 7.8. At the first two the coat follows Center and Upper1 alone,
    // and at 7.8 Upper2 has about 95 percent, so a rigidly bound button stays on the cloth. The
    // factor 0.78 repeats the coat's flattening.
    for (int i = 0; i < 3; ++i) {
        float y = 5.2f + 1.3f * static_cast<float>(i);
        float r = i == 0 ? 1.95f : 1.76f;
        b.Sphere(0.18f, 8, 4, trim, Mat4::Scaling({1, 1, 0.5f}) * Mat4::Translation({0, y, r * 0.78f}),
                 i == 0 ? Center : (i == 1 ? Upper1 : Upper2));
    }

    // Sleeves, hands, trousers and boots on both sides.
    struct Side {
        int arm, fore, fist, thigh, shin, foot;
    };
    for (Side s : {Side{RightArm, RightForeArm, RightFist, RightThigh, RightShin, RightFoot},
                   Side{LeftArm, LeftForeArm, LeftFist, LeftThigh, LeftShin, LeftFoot}}) {
        b.Limb(at(s.arm), at(s.fore), 0.62f, 0.5f, 12, coat, s.arm);
        b.Limb(at(s.fore), at(s.fist) + Vec3{0, 0.35f, 0}, 0.5f, 0.46f, 12, coat, s.fore);
        b.Lathe({{0.0f, -0.1f}, {0.55f, 0.0f}, {0.52f, 0.25f}, {0.0f, 0.3f}}, 12, trim, true,
                Mat4::Translation(at(s.fist) + Vec3{0, 0.2f, 0}), s.fore);
        b.Sphere(0.52f, 12, 8, skin, Mat4::Translation(at(s.fist) - Vec3{0, 0.25f, 0}), s.fist);
        b.Limb(at(s.thigh), at(s.shin), 0.66f, 0.54f, 12, trousers, s.thigh);
        b.Limb(at(s.shin), at(s.foot) + Vec3{0, 0.3f, 0}, 0.6f, 0.52f, 12, boots, s.shin);
        Vec3 foot = at(s.foot);
        // The half-height 0.48 equals the centre's height, so the sole touches y = 0; the 0.32 in
        // z pushes the toe forward.
        b.Sphere(1.0f, 12, 8, boots,
                 Mat4::Scaling({0.66f, 0.48f, 1.05f}) * Mat4::Translation({foot.x, 0.48f, 0.32f}),
                 s.foot);
    }
}

// Joint angles in degrees: x pitches (a hanging limb swings back for positive values),
// z rolls (a hanging right limb moves outward for positive values), y turns.
struct Pose {
    Vec3 angle[BoneCount];
    Vec3 lift;  // added to the Center position
};

using PoseFn = std::function<Pose(float phase)>;

// Arms: shoulder flexion, elbow flexion and wrist angle; the shaft of the Skylid in the
// right fist points along the fist's forward axis.
void SetArm(Pose& p, int arm, float shoulder, float elbow, float wrist, float outward) {
    float side = arm == RightArm ? 1.0f : -1.0f;
    p.angle[arm] = {shoulder, 0, outward * side};
    p.angle[arm + 1] = {elbow, 0, 0};
    p.angle[arm + 2] = {wrist, 0, 0};
}

// Negative hip angles bring the thigh forward and positive knee angles fold the shin back. Like
// SetArm, it overwrites the joints, so the last call for a limb wins.
void SetLeg(Pose& p, int thigh, float hip, float knee, float ankle) {
    p.angle[thigh] = {hip, 0, 0};
    p.angle[thigh + 1] = {knee, 0, 0};
    p.angle[thigh + 2] = {ankle, 0, 0};
}

float Wave(float phase, float offset = 0) { return PortableMath::Sin(2 * kPi * (phase + offset)); }

// Right arm with the Skylid: open, held up over his head; closed, over the shoulder with
// the canopy behind him.
void Carry(Pose& p, bool open, float sway) {
    // Pitches add along the arm, and -90 would turn the fist's forward axis straight up. Open
    // gives -60 - 30 - 20 = -110, up and slightly back; closed gives -25 - 135 = -160, pointing
    // back at a shallow rise.
    if (open) {
        SetArm(p, RightArm, -60 + sway, -30, -20, 4);
    } else {
        SetArm(p, RightArm, -25 + sway, -135, 0, 12);
    }
}

// Writes both legs, the lift, the trunk and the head, so a caller that wants another head angle
// must set it afterwards, as Drenched does.
void Stride(Pose& p, float phase, float reach, float bounce, float lean) {
    // Right foot lands at phase 0, the left at phase 0.5.
    float c = PortableMath::Cos(2 * kPi * phase);
    float s = PortableMath::Sin(2 * kPi * phase);
    // A knee gets its extra bend only while its leg swings from back to front, which lifts the
    // foot clear: the right one at phase 0.75 with reach 32 bends 8 + 41.6 = 49.6 degrees.
    SetLeg(p, RightThigh, -reach * c, 8 + reach * 1.3f * std::max(0.0f, -s), 0);
    SetLeg(p, LeftThigh, reach * c, 8 + reach * 1.3f * std::max(0.0f, s), 0);
    // The body dips twice per cycle, to -2 * bounce at each footfall, and is back at 0 at phases
    // 0.25 and 0.75.
    p.lift = {0, -bounce * PortableMath::Cos(4 * kPi * phase) - bounce, 0};
    p.angle[Upper1] = {lean, -4 * c, 0};
    p.angle[Upper2] = {2, -4 * c, 0};
    p.angle[Head] = {-lean * 0.5f, 4 * c, 0};
}

Pose Stand(float phase, bool open) {
    Pose p{};
    float breath = Wave(phase);
    p.angle[Upper2] = {1.5f * breath, 0, 0};
    p.angle[Head] = {-1.5f * breath, 3 * Wave(phase, 0.25f), 0};
    p.lift = {0, -0.05f + 0.05f * breath, 0};
    SetLeg(p, RightThigh, -3, 4, -1);
    SetLeg(p, LeftThigh, 2, 4, -2);
    SetArm(p, LeftArm, 4 + 2 * breath, -12, 0, 8);
    Carry(p, open, 2 * breath);
    return p;
}

Pose Move(float phase, bool open) {
    Pose p{};
    Stride(p, phase, open ? 26 : 32, 0.22f, open ? 6 : 9);
    float c = PortableMath::Cos(2 * kPi * phase);
    SetArm(p, LeftArm, -28 * c, -25 - 10 * c, 0, 10);
    Carry(p, open, (open ? 3 : 4) * c);
    return p;
}

Pose Air(float phase, bool open) {
    Pose p{};
    float w = Wave(phase);
    SetLeg(p, RightThigh, -45 + 4 * w, 70, 15);
    SetLeg(p, LeftThigh, 10 - 4 * w, 40, 10);
    p.angle[Upper1] = {6, 0, 0};
    SetArm(p, LeftArm, -20 - 6 * w, -30, 0, 45);
    Carry(p, open, (open ? -4 : -10) + 3 * w);
    // SetLeg assigns rather than adds, so these calls replace the tucked legs set above.
    if (open) {
        // Legs hang loose under the canopy.
        SetLeg(p, RightThigh, -15 + 6 * w, 20, 10);
        SetLeg(p, LeftThigh, 8 - 6 * w, 25, 10);
    }
    return p;
}

Pose Swing(float phase) {
    Pose p{};
    // Over the shoulder, over the top, down in front; quick in the middle.
    float t = Smoothstep(0.0f, 1.0f, std::min(1.0f, phase * 1.15f));
    float shoulder = -135 + 120 * t;  // 225 deg up-front to 345 deg down
    float wrist = 55 * t;
    SetArm(p, RightArm, shoulder, -15, wrist, 10);
    SetArm(p, LeftArm, 20 - 40 * t, -30, 0, 20);
    p.angle[Upper1] = {-6 + 22 * t, -20 + 40 * t, 0};
    p.angle[Upper2] = {4 * t, -10 + 20 * t, 0};
    SetLeg(p, RightThigh, -20 * t, 15, 0);
    SetLeg(p, LeftThigh, 15 * t, 15, 0);
    p.lift = {0, -0.4f * t, 0};
    return p;
}

Pose Guard(float phase) {
    Pose p{};
    float w = Wave(phase);
    // Canopy held out in front like a shield.
    SetArm(p, RightArm, -80 + w, -10, 45, 2);
    SetArm(p, LeftArm, -50, -50, 0, -5);
    // Leaning the trunk also tilts the arm: 14 - 80 - 10 + 45 = -31, so the shaft points forward
    // and about 31 degrees upward.
    p.angle[Upper1] = {14, 0, 0};
    p.angle[Head] = {-8, 0, 0};
    SetLeg(p, RightThigh, -25, 35, -10);
    SetLeg(p, LeftThigh, 15, 30, -5);
    p.lift = {0, -0.6f + 0.05f * w, 0};
    return p;
}

Pose Drenched(float phase) {
    Pose p{};
    Stride(p, phase, 40, 0.35f, 18);
    float c = PortableMath::Cos(2 * kPi * phase);
    // Both hands over the head against the rain.
    SetArm(p, RightArm, -150 + 4 * c, -100, 0, 20);
    SetArm(p, LeftArm, -150 - 4 * c, -100, 0, 20);
    p.angle[Head] = {10, 0, 0};
    return p;
}

BoneTrack Track(int bone, const std::vector<Bone>& bones, const std::vector<Pose>& poses) {
    BoneTrack t;
    t.bone = bone;
    for (const Pose& p : poses) {
        Vec3 a = p.angle[bone] * (kPi / 180.0f);
        t.rotations.push_back(AxisAngle({1, 0, 0}, a.x) * AxisAngle({0, 0, 1}, a.z) *
                              AxisAngle({0, 1, 0}, a.y));
        // Only Center moves; the other bones repeat their offset, which keeps the limb lengths
        // fixed.
        t.positions.push_back(bone == Center ? bones[bone].offset + p.lift : bones[bone].offset);
    }
    return t;
}

// A one-shot set spans phase 0 to 1 inclusive, so it needs at least 2 ticks to avoid dividing by
// zero. With 24 ticks its last key has 23 / 23 = 1, while a loop of 30 ends at 29 / 30.
AnimationSet MakeSet(const char* name, int ticks, bool loops, const PoseFn& pose,
                     const std::vector<Bone>& bones) {
    std::vector<Pose> poses;
    for (int i = 0; i < ticks; ++i) {
        // A looping set's last key sits one tick before its first comes round again.
        float phase = loops ? static_cast<float>(i) / ticks : static_cast<float>(i) / (ticks - 1);
        poses.push_back(pose(phase));
    }
    AnimationSet set;
    set.name = name;
    for (int b = 0; b < BoneCount; ++b) {
        set.tracks.push_back(Track(b, bones, poses));
    }
    return set;
}

}  // namespace

SkinnedModel MakeBoy() {
    SkinnedModel model;
    model.bones = MakeBones();
    MeshBuilder b;
    BuildBody(b, BindPose(model.bones));
    model.mesh = std::move(b.mesh);
    const auto& bones = model.bones;
    model.sets = {
        MakeSet("CloseSkylidStand", 120, true, [](float t) { return Stand(t, false); }, bones),
        MakeSet("CloseSkylidMove", kBoyStepCycle, true, [](float t) { return Move(t, false); }, bones),
        MakeSet("CloseSkylidAir", 60, true, [](float t) { return Air(t, false); }, bones),
        MakeSet("CloseSkylidSwing", 24, false, Swing, bones),
        MakeSet("OpenSkylidStand", 120, true, [](float t) { return Stand(t, true); }, bones),
        MakeSet("OpenSkylidMove", kBoyStepCycle, true, [](float t) { return Move(t, true); }, bones),
        MakeSet("OpenSkylidAir", 60, true, [](float t) { return Air(t, true); }, bones),
        MakeSet("OpenSkylidGuard", 60, true, Guard, bones),
        MakeSet("DrenchedMove", kBoyStepCycle, true, Drenched, bones),
    };
    return model;
}
