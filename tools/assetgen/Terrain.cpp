#include "Terrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Noise.h"
#include "Palette.h"
#include "Scenery.h"

namespace {

struct PathPoint {
    float x, z, h;
};

// A flat spot at a fixed height; the stage files stand their buildings on these heights.
struct Plot {
    float x, z, r, h;
};

struct Wall {
    float x0, z0, x1, z1;
};

struct Hill {
    float x, z, r, h;
};

// A cobbled round on the path, paved as the path is; a plot keeps it flat.
struct Square {
    float x, z, r;
};

// A fence beside a stretch of the path (from path point `stretch` to the next), from t0 to t1
// of its length, `side` (+1 right, -1 left, seen walking on) its distance off the middle.
struct FenceRun {
    int stretch;
    float t0, t1, side;
};

struct Landmark {
    enum Kind { Windmill, BellTower, Stone } kind;
    float x, z, size;
};

// What the area is made of and what grows on it.
struct AreaLook {
    Material grass, path, rock;
    SceneryMix mix;
    Rgba needles;
};

struct AreaPlan {
    std::vector<PathPoint> path;
    std::vector<Plot> plots;  // flat spots for buildings and the goal
    std::vector<Wall> walls;
    std::vector<Hill> hills;
    float roughness;  // height of the rolling noise hills
    std::uint32_t seed;
    std::vector<Square> squares;
    std::vector<FenceRun> fences;
    std::vector<Landmark> landmarks;
};

// The entrance of every area is at (0, 0, -260) facing +Z; the way on is at (0, h, 262).
const AreaPlan& Plan(int area) {
    static const AreaPlan plans[3] = {
        // The meadow: a windmill on the hill to the north-west, seen from the shelter.
        {{{0, -290, 0}, {0, -230, 0}, {-55, -150, 2}, {-45, -60, 4}, {40, 20, 6}, {55, 110, 8},
          {10, 190, 10}, {0, 250, 10}, {0, 290, 10}},
         {{80, -170, 30, 0.084881f}, {-115, 40, 30, 4.300917f}, {125, 150, 30, 8.011869f}},
         {{25, -245, 25, -195}, {-95, -110, -90, -25}, {85, 55, 95, 135}},
         {{-170, -200, 90, 35}, {190, -40, 110, 45}, {-180, 180, 100, 40}},
         22,
         11,
         {},
         {},
         {{Landmark::Windmill, -150, 175, 1.5f}}},
        // The village: fences along the way in and on beyond the square (none beside it, where a
        // soaked boy running for a roof would be caught between a fence and a cottage), a cobbled
        // square among its houses where the path turns north, and the bell tower over the roofs.
        {{{0, -290, 0}, {0, -235, 0}, {-150, -170, 6}, {-210, -20, 14}, {-150, 140, 22},
          {-40, 220, 28}, {0, 255, 30}, {0, 290, 30}},
         {{-60, -110, 30, 3.844715f}, {-100, 60, 28, 19.315068f}, {150, -190, 30, 0}, {-150, -170, 26, 6},
          {-190, -215, 22, 6}, {-112, -212, 22, 6}, {-200, -140, 22, 6}},
         {{-245, -80, -240, 40}, {30, 248, 75, 246}},
         {{60, 0, 160, 70}, {200, 210, 80, 40}},
         18,
         23,
         {{-150, -170, 24}},
         {{1, 0.12f, 0.3f, 13}, {1, 0.12f, 0.3f, -13}, {1, 0.4f, 0.55f, 13}, {1, 0.4f, 0.55f, -13},
          {2, 0.5f, 0.65f, 13}, {2, 0.5f, 0.65f, -13}},
         {{Landmark::BellTower, -118, -45, 1}}},
        // The storm hills: two great stones flank the goal on its plateau.
        {{{0, -290, 0}, {0, -235, 0}, {70, -160, 8}, {-60, -60, 16}, {60, 40, 24}, {-30, 130, 32},
          {0, 200, 40}, {0, 240, 40}},
         {{0, 240, 45, 40}, {-130, -180, 28, 15.137546f}, {140, -40, 28, 24}},
         {{-160, -100, -45, -112}, {45, -5, 160, 2}, {-160, 80, -70, 92}},
         {{-200, 60, 110, 50}, {200, 150, 90, 50}, {190, -210, 90, 35}},
         26,
         37,
         {},
         {},
         {{Landmark::Stone, -34, 252, 1.9f}, {Landmark::Stone, 34, 252, 1.9f}}},
    };
    return plans[area];
}

const AreaLook& Look(int area) {
    static const AreaLook looks[3] = {
        // A meadow in a drizzle: fresh grass full of flowers, leafy trees among the firs.
        {Mat({1, 1, 1, 1}, "meadow.png", 16), Mat(Palette::kPath, "path.png", 24), Mat(Palette::kStone, "rock.png", 16),
         {20, 22, 0, 14, 0, 11}, Palette::kFir},
        // A village in steady rain: trimmed lawns, cobbles, garden trees.
        {Mat({1, 1, 1, 1}, "lawn.png", 16), Mat(Palette::kCobble, "cobbles.png", 20), Mat(Palette::kStone, "rock.png", 16),
         {14, 24, 0, 8, 0, 23}, Palette::kFir},
        // Storm hills at dusk: heather, wet slate that shines, dark firs, dead trees and old stones.
        {Mat({1, 1, 1, 1}, "heather.png", 12), Mat(Palette::kHillPath, "path.png", 24),
         [] {
             Material rock = Mat(Palette::kWetRock, "wetRock.png", 40);
             rock.specular = {0.7f, 0.7f, 0.75f};
             return rock;
         }(),
         {16, 0, 14, 26, 9, 37}, Palette::kDuskFir},
    };
    return looks[area];
}

// Distance to the path, and the path's height as seen from here: each stretch's height at
// its nearest point, weighted so the nearest counts almost alone. Taking only the nearest
// would leave a step where two stretches of different height are equally near.
std::pair<float, float> NearestPath(const AreaPlan& plan, float x, float z) {
    float best = 1e9f;
    double weighted = 0, weights = 0;
    for (std::size_t i = 0; i + 1 < plan.path.size(); ++i) {
        const PathPoint& a = plan.path[i];
        const PathPoint& b = plan.path[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float t = std::clamp(((x - a.x) * dx + (z - a.z) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
        float px = a.x + dx * t - x, pz = a.z + dz * t - z;
        float d2 = px * px + pz * pz;
        best = std::min(best, std::sqrt(d2));
        double w = 1.0 / ((d2 + 1.0) * (d2 + 1.0));
        weighted += w * (a.h + (b.h - a.h) * t);
        weights += w;
    }
    return {best, static_cast<float>(weighted / weights)};
}

constexpr float kPathHalfWidth = 9.0f;
constexpr float kHalf = kAreaSize * 0.5f;
// The ground's grid: cells half as fine as its edges inside, where they are seen far off and
// small (a software renderer pays for every triangle, however small), and fine along the edges,
// where the cliffs rise steeply right behind the way in and out.
constexpr float kFineCell = kAreaSize / 128;
constexpr int kEdgeCells = 8;
constexpr int kInnerCells = 56;
constexpr int kCells = 2 * kEdgeCells + kInnerCells;
static_assert((2 * kEdgeCells + 2 * kInnerCells) * kFineCell == kAreaSize, "the grid spans the area");

// Where grid line i lies, from -kHalf to kHalf.
float GridLine(int i) {
    if (i <= kEdgeCells) return -kHalf + kFineCell * static_cast<float>(i);
    if (i >= kCells - kEdgeCells) return kHalf - kFineCell * static_cast<float>(kCells - i);
    return -kHalf + kFineCell * static_cast<float>(kEdgeCells + 2 * (i - kEdgeCells));
}

float Height(const AreaPlan& plan, float x, float z) {
    auto [distance, pathHeight] = NearestPath(plan, x, z);
    float rolling = plan.roughness *
                    std::max(0.0f, Fbm(x / 110.0f + 40, z / 110.0f + 40, plan.seed, 4) - 0.38f) * 2.0f;
    for (const Hill& h : plan.hills) {
        float d = PortableMath::Hypot(x - h.x, z - h.z) / h.r;
        rolling += h.h * Smoothstep(1.0f, 0.0f, d);
    }
    // Open ground near the path, hills further off.
    float open = Smoothstep(kPathHalfWidth + 6, kPathHalfWidth + 45, distance);
    float h = pathHeight + rolling * open;
    for (const Plot& p : plan.plots) {
        float w = Smoothstep(p.r + 30, p.r, PortableMath::Hypot(x - p.x, z - p.z));
        h += (p.h - h) * w;
    }
    // Cliffs all round keep the boy in.
    float edge = kHalf - std::max(std::fabs(x), std::fabs(z));
    float cliff = Smoothstep(24, 11, edge);
    h += cliff * (55 + 20 * ValueNoise(x / 40.0f, z / 40.0f, plan.seed + 5));
    return h;
}

void AddWall(MeshBuilder& b, const AreaPlan& plan, const Wall& w, int stone) {
    Vec3 a{w.x0, 0, w.z0}, c{w.x1, 0, w.z1};
    float len = Length(c - a);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i <= 8; ++i) {
        Vec3 p = Lerp(a, c, static_cast<float>(i) / 8);
        float h = Height(plan, p.x, p.z);
        low = std::min(low, h);
        high = std::max(high, h);
    }
    float bottom = low - 3, top = high + 7;
    Vec3 dir = Normalize(c - a);
    Mat4 place = Mat4::Basis(dir, {0, 1, 0}, Cross(dir, {0, 1, 0}),
                             (a + c) * 0.5f + Vec3{0, (bottom + top) * 0.5f, 0});
    b.Box({len, top - bottom, 3}, stone, place);
    b.Box({len + 1, 1, 4}, stone, Mat4::Translation({0, (top - bottom) * 0.5f, 0}) * place);
}

// Where a fence run starts and ends on the ground plan.
std::array<float, 4> FenceEnds(const AreaPlan& plan, const FenceRun& f) {
    const PathPoint& a = plan.path[static_cast<std::size_t>(f.stretch)];
    const PathPoint& b = plan.path[static_cast<std::size_t>(f.stretch) + 1];
    float dx = b.x - a.x, dz = b.z - a.z;
    float len = std::hypot(dx, dz);
    // Right of the way on, seen from above with +z ahead.
    float rx = dz / len * f.side, rz = -dx / len * f.side;
    return {a.x + dx * f.t0 + rx, a.z + dz * f.t0 + rz, a.x + dx * f.t1 + rx, a.z + dz * f.t1 + rz};
}

float SegmentDistance(float x, float z, const std::array<float, 4>& s) {
    float dx = s[2] - s[0], dz = s[3] - s[1];
    float t = std::clamp(((x - s[0]) * dx + (z - s[1]) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
    return std::hypot(s[0] + dx * t - x, s[1] + dz * t - z);
}

bool KeepsClear(const AreaPlan& plan, float x, float z, float margin) {
    if (NearestPath(plan, x, z).first < kPathHalfWidth + margin) return false;
    for (const Plot& p : plan.plots) {
        if (PortableMath::Hypot(x - p.x, z - p.z) < p.r + margin) return false;
    }
    for (const Square& s : plan.squares) {
        if (std::hypot(x - s.x, z - s.z) < s.r + margin) return false;
    }
    for (const FenceRun& f : plan.fences) {
        if (SegmentDistance(x, z, FenceEnds(plan, f)) < margin + 2) return false;
    }
    for (const Landmark& l : plan.landmarks) {
        if (std::hypot(x - l.x, z - l.z) < 12 * l.size + margin) return false;
    }
    // Where the boy arrives and leaves.
    return PortableMath::Hypot(x, z + 260) > 40 + margin && PortableMath::Hypot(x, z - 262) > 40 + margin;
}

// The props, the fences and the landmark of the area, all part of its ground.
void AddScenery(MeshBuilder& b, const AreaPlan& plan, const AreaLook& look, const SceneryMaterials& m) {
    HeightAt height = [&plan](float x, float z) { return Height(plan, x, z); };
    AddScattered(b, look.mix, m, height, [&plan](float x, float z, float margin) { return KeepsClear(plan, x, z, margin); });
    for (const FenceRun& f : plan.fences) {
        std::array<float, 4> e = FenceEnds(plan, f);
        AddFence(b, m, height, e[0], e[1], e[2], e[3]);
    }
    for (const Landmark& l : plan.landmarks) {
        // Turned toward where the boy comes in, so that he sees its face.
        Vec3 facing = Normalize(Vec3{-l.x, 0, -260 - l.z});
        switch (l.kind) {
        case Landmark::Windmill:
            AddWindmill(b, m, height, l.x, l.z, l.size, facing);
            break;
        case Landmark::BellTower:
            AddBellTower(b, m, height, l.x, l.z, l.size, facing);
            break;
        case Landmark::Stone:
            AddStandingStone(b, m, height, l.x, l.z, l.size, std::atan2(facing.x, facing.z));
            break;
        }
    }
}

// How far inside the path's edge a point lies (negative outside): the path's faces are
// those where this is positive.
float PathSide(const AreaPlan& plan, Vec3 p) {
    float side = kPathHalfWidth + 1.5f - NearestPath(plan, p.x, p.z).first;
    for (const Square& s : plan.squares) side = std::max(side, s.r - std::hypot(p.x - s.x, p.z - s.z));
    return side;
}

// Where the path's edge crosses the grid edge a-b, found on the straight edge so the cut
// stays in the ground's own faces; shared by the two faces of the edge.
int EdgeCut(Mesh& mesh, const AreaPlan& plan, std::map<std::pair<int, int>, int>& cuts, int a, int b) {
    if (a > b) std::swap(a, b);
    auto found = cuts.find({a, b});
    if (found != cuts.end()) return found->second;
    const Vertex& va = mesh.vertices[a];
    const Vertex& vb = mesh.vertices[b];
    float lo = 0, hi = 1;
    float fa = PathSide(plan, va.p);
    for (int i = 0; i < 12; ++i) {
        float mid = (lo + hi) * 0.5f;
        float fm = PathSide(plan, Lerp(va.p, vb.p, mid));
        if ((fm > 0) == (fa > 0)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    float t = (lo + hi) * 0.5f;
    Vertex v = va;
    v.p = Lerp(va.p, vb.p, t);
    v.n = Normalize(Lerp(va.n, vb.n, t));
    v.u = va.u + (vb.u - va.u) * t;
    v.v = va.v + (vb.v - va.v) * t;
    mesh.vertices.push_back(v);
    int index = static_cast<int>(mesh.vertices.size()) - 1;
    cuts[{a, b}] = index;
    return index;
}

// Gives each ground face its material. A face that the path's edge crosses is cut along
// the edge, so the border runs smoothly instead of in the grid's stair steps.
void CutAlongPath(Mesh& mesh, const AreaPlan& plan, const std::vector<std::array<int, 3>>& tris, int grass,
                  int path, int rock) {
    std::map<std::pair<int, int>, int> cuts;
    std::vector<float> side(mesh.vertices.size());
    for (std::size_t i = 0; i < side.size(); ++i) {
        side[i] = PathSide(plan, mesh.vertices[i].p);
    }
    auto add = [&](std::array<int, 3> f, int material) {
        mesh.faces.push_back(f);
        mesh.faceMaterial.push_back(material);
    };
    for (auto t : tris) {
        Vec3 pa = mesh.vertices[t[0]].p, pb = mesh.vertices[t[1]].p, pc = mesh.vertices[t[2]].p;
        if (Normalize(Cross(pb - pa, pc - pa)).y < 0.6f) {
            add(t, rock);
            continue;
        }
        int onPath = (side[t[0]] > 0) + (side[t[1]] > 0) + (side[t[2]] > 0);
        if (onPath == 0 || onPath == 3) {
            add(t, onPath == 3 ? path : grass);
            continue;
        }
        // Turn the face (keeping its winding) so its first corner is the one alone on its side.
        while ((side[t[0]] > 0) == (side[t[1]] > 0) || (side[t[0]] > 0) == (side[t[2]] > 0)) {
            t = {t[1], t[2], t[0]};
        }
        int lone = side[t[0]] > 0 ? path : grass;
        int rest = lone == path ? grass : path;
        int c01 = EdgeCut(mesh, plan, cuts, t[0], t[1]);
        int c02 = EdgeCut(mesh, plan, cuts, t[0], t[2]);
        add({t[0], c01, c02}, lone);
        add({c01, t[1], t[2]}, rest);
        add({c01, t[2], c02}, rest);
    }
}
}  // namespace

float GroundHeight(int area, float x, float z) { return Height(Plan(area), x, z); }

GroundPair MakeGround(int area) {
    const AreaPlan& plan = Plan(area);
    const AreaLook& look = Look(area);
    MeshBuilder b;
    int grass = b.AddMaterial(look.grass);
    int path = b.AddMaterial(look.path);
    int rock = b.AddMaterial(look.rock);
    int stone = b.AddMaterial(Mat(Palette::kStone, "stone.png", 16));
    b.BeginPart(grass);
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            float x = GridLine(i);
            float z = GridLine(j);
            b.V({x, Height(plan, x, z), z}, x / 20.0f, -z / 20.0f);
        }
    }
    std::vector<std::array<int, 4>> quads;
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            int a = j * (kCells + 1) + i;
            quads.push_back({a, a + 1, a + kCells + 2, a + kCells + 1});
        }
    }
    b.EndPart(true);
    // The grid is the first thing in the mesh: vertex k is grid point k. Its faces are
    // added here, each with the material of what it shows.
    auto& mesh = b.mesh;
    std::vector<std::array<int, 3>> tris;
    for (std::size_t q = 0; q < quads.size(); ++q) {
        auto [a, bb, c, d] = quads[q];
        // Alternate the diagonal so the grid does not show one direction.
        bool flip = ((q % kCells) + (q / kCells)) % 2 == 0;
        if (flip) {
            tris.push_back({a, d, c});
            tris.push_back({a, c, bb});
        } else {
            tris.push_back({a, d, bb});
            tris.push_back({bb, d, c});
        }
    }
    // Normals over the whole grid, before the path's edge cuts faces.
    std::vector<Vec3> sums(mesh.vertices.size());
    for (const auto& f : tris) {
        Vec3 n = Cross(mesh.vertices[f[1]].p - mesh.vertices[f[0]].p,
                       mesh.vertices[f[2]].p - mesh.vertices[f[0]].p);
        for (int c : f) {
            sums[c] = sums[c] + n;
        }
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        mesh.vertices[i].n = Normalize(sums[i]);
    }
    CutAlongPath(mesh, plan, tris, grass, path, rock);
    for (const Wall& w : plan.walls) {
        AddWall(b, plan, w, stone);
    }
    SceneryMaterials m{b.AddMaterial(Mat(Palette::kWood, "bark.png", 8)),
                       b.AddMaterial(Mat(look.needles, "needles.png", 8)),
                       b.AddMaterial(Mat(Palette::kLeaves, "leaves.png", 8)),
                       b.AddMaterial(Mat(Palette::kDeadWood, "bark.png", 8)),
                       rock,
                       stone,
                       b.AddMaterial(Mat(Palette::kPlaster, "houseWall.png")),
                       b.AddMaterial(Mat(Palette::kRoof, "houseRoof.png")),
                       b.AddMaterial(Mat(Palette::kWood, "houseWood.png"))};
    AddScenery(b, plan, look, m);
    GroundPair pair;
    pair.ground = b.mesh;
    pair.collision = b.mesh;
    pair.collision.materials = {Mat({0.5f, 0.5f, 0.5f, 1})};
    std::fill(pair.collision.faceMaterial.begin(), pair.collision.faceMaterial.end(), 0);
    return pair;
}

Mesh MakeSky(int number) {
    MeshBuilder b;
    int sky = b.AddMaterial(Mat({1, 1, 1, 1}, ("sky" + std::to_string(number) + ".png").c_str(), 1));
    std::vector<RingPoint> profile;
    const float radius = 1400;
    // A whole sphere, so no camera ever sees past its rim.
    for (int j = 0; j <= 16; ++j) {
        float a = -kPi / 2 + kPi * static_cast<float>(j) / 16;
        profile.push_back({radius * PortableMath::Cos(a), radius * PortableMath::Sin(a)});
    }
    profile.front().r = 0;
    profile.back().r = 0;
    b.Lathe(profile, 32, sky, true, Mat4{});
    b.FlipAll();
    return b.mesh;
}

std::string SkyWeather(int number) {
    // The fog takes the colour of the sky's horizon as the game draws it, so that the far hills
    // fade into the sky; the light matches the hour.
    static const char* const weathers[kSkies] = {
        "fog,0.640,0.670,0.730,150,950\nrain,0.6,1\nlight,0,-1,0,0.5,0.5,0.5,0.65,0.65,0.65\n",
        "fog,0.860,0.800,0.700,300,1600\nrain,0.5,1\nlight,0,-1,0,0.5,0.5,0.5,0.65,0.65,0.65\n",
        "fog,0.330,0.290,0.360,90,900\nrain,0.8,1.35\nlight,0.35,-0.55,0.75,0.55,0.42,0.34,0.42,0.41,0.50\n",
        "fog,0.520,0.555,0.620,110,800\nrain,0.7,1\nlight,0.1,-1,0.2,0.46,0.47,0.5,0.58,0.59,0.62\n",
    };
    return weathers[number];
}
