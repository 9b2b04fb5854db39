/*
 * Adds outdoor scenery to a mesh the caller is already building: trees and rocks scattered at
 * random, and landmarks and fences at given places. The ground is known only through the height
 * callback, and pieces are sunk a little into it to hide their feet on slopes. AddScattered draws
 * spots, drops those that are not clear or too steep, and hands the rest to one small builder per
 * kind. The outcome rests on the seed and the order of the random draws, so an added or removed
 * draw shifts what is placed after it.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

Mat4 Placed(float turn, Vec3 at) { return Mat4::RotationAxis({0, 1, 0}, turn) * Mat4::Translation(at); }

// The lowest ground under a footprint: a landmark's foundation reaches down to it.
float LowestUnder(const HeightAt& height, float x, float z, float radius) {
    // Samples the centre and eight points on the rim, so the result is never above the ground at
    // the centre. Dips between the samples can be missed; callers subtract a further 2 or 3 units.
    float low = height(x, z);
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 8;
        low = std::min(low, height(x + radius * std::cos(a), z + radius * std::sin(a)));
    }
    return low;
}

// The turn about Y that points local +Z along the direction.
float TurnToward(Vec3 facing) { return std::atan2(facing.x, facing.z); }

// The placement carries only a turn and a position, so size is multiplied into the shape by hand,
// while the 2 units of buried trunk stay fixed. At size 1 the three cones start at 5, 9.5 and 14
// and are 9 tall, so each rises into the next, and the trunk's top at 7.2 is hidden in the lowest.
void Fir(MeshBuilder& b, const SceneryMaterials& m, float size, const Mat4& place) {
    b.Lathe({{1.3f * size, -2}, {1.0f * size, 7 * size}, {0, 7.2f * size}}, 6, m.bark, false, place);
    for (int k = 0; k < 3; ++k) {
        float base = (5 + 4.5f * static_cast<float>(k)) * size;
        float radius = (7.5f - 1.8f * static_cast<float>(k)) * size;
        b.Lathe({{0, base - 0.5f}, {radius, base}, {0, base + 9 * size}}, 7, m.needles, false, place);
    }
}

// A round-crowned leafy tree: a trunk and two lumpy balls of leaves.
void Broadleaf(MeshBuilder& b, const SceneryMaterials& m, float size, const Mat4& place) {
    b.Lathe({{1.1f * size, -2}, {0.8f * size, 9 * size}, {0, 9.5f * size}}, 6, m.bark, false, place);
    // Squashed first, then lifted, then placed. At size 1 this ball spans y 6.8 to 17.2, which
    // hides the trunk's top at 9.5 and overlaps the smaller ball.
    b.Sphere(6.5f * size, 7, 4, m.leaves, Mat4::Scaling({1, 0.8f, 1}) * Mat4::Translation({0, 12 * size, 0}) * place,
             0, false);
    b.Sphere(4.5f * size, 6, 4, m.leaves,
             Mat4::Scaling({1, 0.85f, 1}) * Mat4::Translation({2.5f * size, 16 * size, 1.5f * size}) * place, 0, false);
}

// A bare, storm-bent tree: a leaning trunk and a few crooked branches.
void DeadTree(MeshBuilder& b, const SceneryMaterials& m, float size, const Mat4& place, Random& r) {
    auto at = [&](Vec3 p) { return place.Point(p * size); };
    Vec3 top{1.5f, 14, 0.5f};
    b.Rod(at({0, -2, 0}), at(top), 1.2f * size, 0.5f * size, 5, m.deadWood);
    for (int k = 0; k < 3; ++k) {
        // The branches draw from the same generator as the scattering, so each dead tree also
        // changes the spots tried after it.
        float a = r.Range(0, 2 * kPi);
        Vec3 from = Lerp(Vec3{0, 0, 0}, top, 0.55f + 0.15f * static_cast<float>(k));
        Vec3 to = from + Vec3{std::cos(a) * 5, 3.5f + r.Range(0, 2), std::sin(a) * 5};
        b.Rod(at(from), at(to), 0.45f * size, 0.15f * size, 4, m.deadWood);
    }
}

void Boulder(MeshBuilder& b, const SceneryMaterials& m, float size, const Mat4& place) {
    // At size 1 the stone is 2.625 high each way from a centre 0.5 above the ground, so about 2.1
    // of it is buried.
    b.Sphere(3.5f * size, 7, 4, m.rock, Mat4::Scaling({1.3f, 0.75f, 1}) * place * Mat4::Translation({0, 0.5f * size, 0}),
             0, false);
}

}  // namespace

void AddScattered(MeshBuilder& b, const SceneryMix& mix, const SceneryMaterials& m, const HeightAt& height,
                  const KeepsClearAt& clear) {
    enum Kind { Firs, Broadleaves, DeadTrees, Boulders, Stones, kKinds };
    const int wanted[kKinds] = {mix.firs, mix.broadleaves, mix.deadTrees, mix.boulders, mix.standingStones};
    int placed[kKinds] = {};
    int total = 0;
    for (int n : wanted) total += n;
    Random r(mix.seed * 7919U + 3U);
    // Gives up after 4000 attempts, so a crowded or steep area may end with fewer pieces than were
    // asked for.
    for (int attempt = 0, done = 0; attempt < 4000 && done < total; ++attempt) {
        // The height callback must also answer a little beyond this range, since the slope test
        // below looks 4 units further, to 239.
        float x = r.Range(-235, 235), z = r.Range(-235, 235);
        float size = r.Range(0.8f, 1.4f);
        float turn = r.Range(0, 2 * kPi);
        // Each kind in turn takes its share, so that the mix is the same wherever the clear spots fall.
        int kind = static_cast<int>(r.Next() % kKinds);
        while (placed[kind] >= wanted[kind]) kind = (kind + 1) % kKinds;
        bool tree = kind != Boulders && kind != Stones;
        if (!clear(x, z, tree ? 12 * size : 6 * size)) continue;
        float h = height(x, z);
        // Adds the height change over 8 units along X to that along Z. A steady rise of 0.5 per
        // unit along one axis gives 4 and passes; the same rise along both gives 8 and is refused.
        float slope = std::fabs(height(x + 4, z) - height(x - 4, z)) + std::fabs(height(x, z + 4) - height(x, z - 4));
        if (slope > 6) continue;  // not on the cliffs
        Mat4 place = Placed(turn, {x, h, z});
        switch (kind) {
        case Firs:
            Fir(b, m, size, place);
            break;
        case Broadleaves:
            Broadleaf(b, m, size, place);
            break;
        case DeadTrees:
            DeadTree(b, m, size, place, r);
            break;
        case Boulders:
            Boulder(b, m, size, place);
            break;
        default:
            // Takes the position and turn rather than place, because it works out its own sunken
            // base.
            AddStandingStone(b, m, height, x, z, size, turn);
            break;
        }
        ++placed[kind];
        ++done;
    }
}

void AddWindmill(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x, float z, float size,
                 Vec3 facing) {
    float base = LowestUnder(height, x, z, 7 * size) - 3;
    Mat4 place = Mat4::Scaling({size, size, size}) * Placed(TurnToward(facing), {x, base, z});
    // The ground's height at the centre in the model's own units, counted from the buried base.
    // With base 7, ground 12 and size 2 it is 2.5. It is at least 3 / size, so the tower's profile
    // keeps rising; size must not be 0.
    float top = (height(x, z) - base) / size;
    // A tapering white tower under a pointed cap, four sails turned to the front.
    b.Lathe({{7.5f, 0}, {7, top}, {5, top + 24}, {4.4f, top + 27}}, 10, m.plaster, false, place);
    b.Lathe({{5.2f, top + 26.5f}, {5, top + 30}, {0, top + 35}}, 10, m.roof, false, place);
    b.Box({3.5f, 6, 1}, m.wood, Mat4::Translation({0, top + 3, 6.9f}) * place);
    Vec3 hub{0, top + 29, 5.8f};
    b.Box({1.4f, 1.4f, 2.5f}, m.wood, Mat4::Translation(hub) * place);
    for (int k = 0; k < 4; ++k) {
        float a = 0.35f + kPi * 0.5f * static_cast<float>(k);
        // The 18-long arm is first lifted by 9, so that it turns about its inner end and not its
        // middle, and only then moved to the hub.
        Mat4 arm = Mat4::Translation({0, 9, 0}) * Mat4::RotationAxis({0, 0, 1}, a) * Mat4::Translation(hub + Vec3{0, 0, 1});
        b.Box({0.6f, 18, 0.4f}, m.wood, arm * place);
        // Placed in the arm's own frame before the arm's turn: the sail starts at the arm's edge
        // (x 0.3) and covers 4 to 18 units out from the hub.
        b.Box({3.2f, 14, 0.2f}, m.plaster, Mat4::Translation({1.9f, 2, 0}) * arm * place);
    }
}

void AddBellTower(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x, float z, float size,
                  Vec3 facing) {
    float base = LowestUnder(height, x, z, 8 * size) - 3;
    Mat4 place = Mat4::Scaling({size, size, size}) * Placed(TurnToward(facing), {x, base, z});
    float ground = (height(x, z) - base) / size;
    float top = ground + 38;
    // A white shaft on a stone foot, an open belfry on four corner piers, and a steep slate spire.
    b.Box({12.6f, ground + 4, 12.6f}, m.stone, Mat4::Translation({0, (ground + 4) * 0.5f, 0}) * place);
    // Fills the 34 units from the stone foot's top, at ground + 4, up to top; the centre is the
    // mean of those two heights.
    b.Box({12, top - ground - 4, 12}, m.plaster, Mat4::Translation({0, (top + ground + 4) * 0.5f, 0}) * place);
    b.Box({13, 1.2f, 13}, m.stone, Mat4::Translation({0, top + 0.6f, 0}) * place);
    for (float px : {-5.0f, 5.0f}) {
        for (float pz : {-5.0f, 5.0f}) {
            b.Box({2, 9, 2}, m.stone, Mat4::Translation({px, top + 5.7f, pz}) * place);
        }
    }
    b.Box({2.4f, 3, 2.4f}, m.wood, Mat4::Translation({0, top + 6, 0}) * place);
    // Four sides make a pyramid whose corners lie on the axes, so an eighth of a turn lines it up
    // with the square tower. A corner radius of 9.5 gives a half width of about 6.7, just over the
    // slab's 6.5.
    b.Lathe({{9.5f, top + 10}, {0, top + 34}}, 4, m.roof, false, Mat4::RotationAxis({0, 1, 0}, kPi * 0.25f) * place);
    b.Box({4, 7, 0.6f}, m.wood, Mat4::Translation({0, 3.5f + ground, 6.4f}) * place);
}

void AddStandingStone(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x, float z,
                      float size, float turn) {
    float base = LowestUnder(height, x, z, 2.5f * size) - 2;
    // Measured from the buried base, so that the stone stands 11 * size above the ground at its
    // centre however deep the base goes.
    float rise = height(x, z) - base + 11 * size;
    // A rough slab, a little leaning, narrowing to its top.
    Mat4 place = Mat4::RotationAxis({1, 0, 0}, 0.06f) * Placed(turn, {x, base, z});
    b.Lathe({{3 * size, 0}, {2.6f * size, rise * 0.6f}, {1.6f * size, rise}, {0, rise + 0.8f * size}}, 5, m.rock, false,
            Mat4::Scaling({1, 1, 0.55f}) * place);
}

void AddFence(MeshBuilder& b, const SceneryMaterials& m, const HeightAt& height, float x0, float z0, float x1,
              float z1) {
    Vec3 a{x0, 0, z0}, c{x1, 0, z1};
    Vec3 along = c - a;
    float length = Length(along);
    Vec3 dir = Normalize(along);
    // Spaces the posts as near to 5 as fits evenly: a length of 23 gives 6 posts, 4.6 apart. The
    // minimum of 2 keeps posts - 1 from being 0 in the divisions below.
    int posts = std::max(2, static_cast<int>(std::round(length / 5)) + 1);
    for (int i = 0; i < posts; ++i) {
        Vec3 p = Lerp(a, c, static_cast<float>(i) / static_cast<float>(posts - 1));
        float h = height(p.x, p.z);
        // Each post reaches from 1.5 below the ground to 8 above it.
        b.Box({0.8f, 9.5f, 0.8f}, m.wood, Mat4::Translation({p.x, h + 3.25f, p.z}));
    }
    // The rails follow the ground from post to post.
    for (int i = 0; i + 1 < posts; ++i) {
        Vec3 p = Lerp(a, c, static_cast<float>(i) / static_cast<float>(posts - 1));
        Vec3 q = Lerp(a, c, static_cast<float>(i + 1) / static_cast<float>(posts - 1));
        float hp = height(p.x, p.z), hq = height(q.x, q.z);
        Vec3 from{p.x, hp, p.z}, to{q.x, hq, q.z};
        Vec3 run = Normalize(to - from);
        Vec3 side = Cross({0, 1, 0}, dir);
        // side is level and at right angles to the fence, so this up tilts with the slope and the
        // rail's box stays square to its run. The rail's length is likewise taken along the slope,
        // not on the flat.
        Vec3 up = Cross(run, side);
        for (float y : {2.8f, 6.8f}) {
            Mat4 place = Mat4::Basis(run, up, side, (from + to) * 0.5f + Vec3{0, y, 0});
            b.Box({Length(to - from), y > 5 ? 1.2f : 0.6f, 0.4f}, m.wood, place);
        }
    }
}
