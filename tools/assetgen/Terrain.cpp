#include "Terrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Noise.h"
#include "Palette.h"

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

struct AreaPlan {
    std::vector<PathPoint> path;
    std::vector<Plot> plots;  // flat spots for buildings and the goal
    std::vector<Wall> walls;
    std::vector<Hill> hills;
    float roughness;  // height of the rolling noise hills
    std::uint32_t seed;
};

// The entrance of every area is at (0, 0, -260) facing +Z; the way on is at (0, h, 262).
const AreaPlan& Plan(int area) {
    static const AreaPlan plans[3] = {
        {{{0, -290, 0}, {0, -230, 0}, {-55, -150, 2}, {-45, -60, 4}, {40, 20, 6}, {55, 110, 8},
          {10, 190, 10}, {0, 250, 10}, {0, 290, 10}},
         {{80, -170, 30, 0.084881f}, {-115, 40, 30, 4.300917f}, {125, 150, 30, 8.011869f}},
         {{25, -245, 25, -195}, {-95, -110, -90, -25}, {85, 55, 95, 135}},
         {{-170, -200, 90, 35}, {190, -40, 110, 45}, {-180, 180, 100, 40}},
         22,
         11},
        {{{0, -290, 0}, {0, -235, 0}, {-150, -170, 6}, {-210, -20, 14}, {-150, 140, 22},
          {-40, 220, 28}, {0, 255, 30}, {0, 290, 30}},
         {{-60, -110, 30, 3.844715f}, {-100, 60, 28, 19.315068f}, {150, -190, 30, 0}},
         {{-245, -80, -240, 40}, {30, 248, 75, 246}},
         {{60, 0, 160, 70}, {200, 210, 80, 40}},
         18,
         23},
        {{{0, -290, 0}, {0, -235, 0}, {70, -160, 8}, {-60, -60, 16}, {60, 40, 24}, {-30, 130, 32},
          {0, 200, 40}, {0, 240, 40}},
         {{0, 240, 45, 40}, {-130, -180, 28, 15.137546f}, {140, -40, 28, 24}},
         {{-160, -100, -45, -112}, {45, -5, 160, 2}, {-160, 80, -70, 92}},
         {{-200, 60, 110, 50}, {200, 150, 90, 50}, {190, -210, 90, 35}},
         26,
         37},
    };
    return plans[area];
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

bool KeepsClear(const AreaPlan& plan, float x, float z, float margin) {
    if (NearestPath(plan, x, z).first < kPathHalfWidth + margin) return false;
    for (const Plot& p : plan.plots) {
        if (PortableMath::Hypot(x - p.x, z - p.z) < p.r + margin) return false;
    }
    // Where the boy arrives and leaves.
    return PortableMath::Hypot(x, z + 260) > 40 + margin && PortableMath::Hypot(x, z - 262) > 40 + margin;
}

// Faceted fir trees and boulders away from the path, the plots and the rim.
void AddScenery(MeshBuilder& b, const AreaPlan& plan, int bark, int needles, int boulder) {
    Random r(plan.seed * 7919U + 3U);
    int trees = 0, rocks = 0;
    for (int attempt = 0; attempt < 2000 && (trees < 45 || rocks < 18); ++attempt) {
        float x = r.Range(-235, 235), z = r.Range(-235, 235);
        float size = r.Range(0.8f, 1.4f);
        float turn = r.Range(0, 2 * kPi);
        bool tree = trees < 45 && (rocks >= 18 || r.Unit() < 0.7f);
        if (!KeepsClear(plan, x, z, tree ? 12 * size : 6 * size)) continue;
        float h = Height(plan, x, z);
        float slope = std::fabs(Height(plan, x + 4, z) - Height(plan, x - 4, z)) +
                      std::fabs(Height(plan, x, z + 4) - Height(plan, x, z - 4));
        if (slope > 6) continue;  // not on the cliffs
        Mat4 place = Mat4::RotationAxis({0, 1, 0}, turn) * Mat4::Translation({x, h, z});
        if (tree) {
            b.Lathe({{1.3f * size, -2}, {1.0f * size, 7 * size}, {0, 7.2f * size}}, 6, bark, false, place);
            for (int k = 0; k < 3; ++k) {
                float base = (5 + 4.5f * static_cast<float>(k)) * size;
                float radius = (7.5f - 1.8f * static_cast<float>(k)) * size;
                b.Lathe({{0, base - 0.5f}, {radius, base}, {0, base + 9 * size}}, 7, needles, false, place);
            }
            ++trees;
        } else {
            b.Sphere(3.5f * size, 7, 4, boulder,
                     Mat4::Scaling({1.3f, 0.75f, 1}) * place * Mat4::Translation({0, 0.5f * size, 0}), 0, false);
            ++rocks;
        }
    }
}


// How far inside the path's edge a point lies (negative outside): the path's faces are
// those where this is positive.
float PathSide(const AreaPlan& plan, Vec3 p) { return kPathHalfWidth + 1.5f - NearestPath(plan, p.x, p.z).first; }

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
    MeshBuilder b;
    int grass = b.AddMaterial(Mat(Palette::kGrass, "grass.png", 16));
    int path = b.AddMaterial(Mat(Palette::kPath, "path.png", 24));
    int rock = b.AddMaterial(Mat(Palette::kStone, "rock.png", 16));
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
    AddScenery(b, plan, b.AddMaterial(Mat(Palette::kWood, "bark.png", 8)),
               b.AddMaterial(Mat(Palette::kFir, "needles.png", 8)), rock);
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
