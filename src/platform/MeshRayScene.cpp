#include "platform/MeshRayScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t kLeafSize = 4;
// Planes tried for each split.
constexpr int kBins = 16;
// Deep enough for any tree the halving build makes of 2^32 faces.
constexpr int kStackDepth = 64;

float Centroid(const D3DXVECTOR3 (&corner)[3], int axis) {
    return (&corner[0].x)[axis] + (&corner[1].x)[axis] + (&corner[2].x)[axis];
}

struct TriangleHit {
    double distance;
    double u;
    double v;
};

// Moller and Trumbore's test, both faces, hits at distance >= 0 in units of the direction.
bool HitTriangle(const D3DXVECTOR3 (&corner)[3], const double origin[3], const double direction[3],
                 TriangleHit& hit) {
    const D3DXVECTOR3& a = corner[0];
    double e1[3] = {double(corner[1].x) - a.x, double(corner[1].y) - a.y, double(corner[1].z) - a.z};
    double e2[3] = {double(corner[2].x) - a.x, double(corner[2].y) - a.y, double(corner[2].z) - a.z};
    const double* d = direction;
    double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-12) return false;
    double s[3] = {origin[0] - a.x, origin[1] - a.y, origin[2] - a.z};
    double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
    if (!(u >= 0 && u <= 1)) return false;
    double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
    double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
    if (!(v >= 0 && u + v <= 1)) return false;
    double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    if (!(t >= 0)) return false;
    hit = {t, u, v};
    return true;
}

}  // namespace

MeshRayScene::MeshRayScene(const ID3DXMesh& mesh) {
    DWORD vertexCount = mesh.GetNumVertices();
    DWORD faceCount = mesh.GetNumFaces();
    triangles.reserve(faceCount);
    for (DWORD f = 0; f < faceCount; ++f) {
        Triangle triangle{};
        triangle.face = f;
        for (DWORD k = 0; k < 3; ++k) {
            DWORD index = mesh.Index(3 * f + k);
            // A corner past the vertices (written through a lock) makes the face degenerate, not a crash.
            triangle.corner[k] = index < vertexCount ? mesh.Position(index) : D3DXVECTOR3(0, 0, 0);
        }
        triangles.push_back(triangle);
    }
    if (triangles.empty()) return;
    nodes.reserve(2 * (triangles.size() / kLeafSize + 1));
    Build(0, static_cast<std::uint32_t>(triangles.size()));
}

std::uint32_t MeshRayScene::Build(std::uint32_t begin, std::uint32_t end) {
    std::uint32_t at = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back({});
    Box box{};
    float centreLow[3], centreHigh[3];
    for (int axis = 0; axis < 3; ++axis) {
        box.low[axis] = centreLow[axis] = std::numeric_limits<float>::max();
        box.high[axis] = centreHigh[axis] = -std::numeric_limits<float>::max();
    }
    for (std::uint32_t i = begin; i < end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            for (const D3DXVECTOR3& corner : triangles[i].corner) {
                float value = (&corner.x)[axis];
                box.low[axis] = std::min(box.low[axis], value);
                box.high[axis] = std::max(box.high[axis], value);
            }
            float centre = Centroid(triangles[i].corner, axis);
            centreLow[axis] = std::min(centreLow[axis], centre);
            centreHigh[axis] = std::max(centreHigh[axis], centre);
        }
    }
    // A little room round the corners, far more than the rounding of the box test, so that the
    // tree never hides a hit that the triangle test would find.
    for (int axis = 0; axis < 3; ++axis) {
        float pad = 1e-6f * (1.0f + std::max(std::fabs(box.low[axis]), std::fabs(box.high[axis])));
        box.low[axis] -= pad;
        box.high[axis] += pad;
    }
    nodes[at].box = box;
    if (end - begin <= kLeafSize) {
        nodes[at].first = begin;
        nodes[at].count = end - begin;
        return at;
    }
    // Split along the axis where the centres spread most, where the two halves' boxes cost a ray
    // the least (their surfaces, weighed by how many faces each holds).
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (centreHigh[k] - centreLow[k] > centreHigh[axis] - centreLow[axis]) axis = k;
    }
    std::uint32_t middle = SplitBySurface(begin, end, axis, centreLow[axis], centreHigh[axis]);
    if (middle == begin || middle == end) {
        // Every centre in one place: halve by order of face, so the halves are the same whatever
        // the sort's own order.
        middle = begin + (end - begin) / 2;
        std::nth_element(triangles.begin() + begin, triangles.begin() + middle, triangles.begin() + end,
                         [axis](const Triangle& a, const Triangle& b) {
                             float ca = Centroid(a.corner, axis), cb = Centroid(b.corner, axis);
                             return ca < cb || (ca == cb && a.face < b.face);
                         });
    }
    Build(begin, middle);
    std::uint32_t second = Build(middle, end);
    nodes[at].first = second;
    nodes[at].count = 0;
    return at;
}

std::uint32_t MeshRayScene::SplitBySurface(std::uint32_t begin, std::uint32_t end, int axis, float low, float high) {
    if (!(high > low)) return begin;
    struct Bin {
        Box box;
        std::uint32_t count;
    };
    Bin bins[kBins];
    for (Bin& bin : bins) {
        bin.count = 0;
        for (int k = 0; k < 3; ++k) {
            bin.box.low[k] = std::numeric_limits<float>::max();
            bin.box.high[k] = -std::numeric_limits<float>::max();
        }
    }
    const float scale = kBins / (high - low);
    auto binOf = [&](const Triangle& triangle) {
        int bin = static_cast<int>((Centroid(triangle.corner, axis) - low) * scale);
        return std::clamp(bin, 0, kBins - 1);
    };
    for (std::uint32_t i = begin; i < end; ++i) {
        Bin& bin = bins[binOf(triangles[i])];
        ++bin.count;
        for (const D3DXVECTOR3& corner : triangles[i].corner) {
            for (int k = 0; k < 3; ++k) {
                bin.box.low[k] = std::min(bin.box.low[k], (&corner.x)[k]);
                bin.box.high[k] = std::max(bin.box.high[k], (&corner.x)[k]);
            }
        }
    }
    // The cost of each plane between two bins: the faces below it times their box's surface,
    // and the same above; the cheapest plane wins, the lowest of equals.
    auto surface = [](const Box& box) {
        double x = double(box.high[0]) - box.low[0], y = double(box.high[1]) - box.low[1],
               z = double(box.high[2]) - box.low[2];
        return x * y + y * z + z * x;
    };
    auto grow = [](Box& into, const Box& box) {
        for (int k = 0; k < 3; ++k) {
            into.low[k] = std::min(into.low[k], box.low[k]);
            into.high[k] = std::max(into.high[k], box.high[k]);
        }
    };
    double below[kBins] = {};
    Box sum = bins[0].box;
    std::uint32_t count = 0;
    for (int plane = 1; plane < kBins; ++plane) {
        grow(sum, bins[plane - 1].box);
        count += bins[plane - 1].count;
        below[plane] = count == 0 ? 0 : count * surface(sum);
    }
    int best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    sum = bins[kBins - 1].box;
    count = 0;
    for (int plane = kBins - 1; plane >= 1; --plane) {
        grow(sum, bins[plane].box);
        count += bins[plane].count;
        double cost = below[plane] + (count == 0 ? 0 : count * surface(sum));
        if (cost <= bestCost) {
            bestCost = cost;
            best = plane;
        }
    }
    auto split = std::partition(triangles.begin() + begin, triangles.begin() + end,
                                [&](const Triangle& triangle) { return binOf(triangle) < best; });
    return static_cast<std::uint32_t>(split - triangles.begin());
}

double MeshRayScene::Enter(const Box& box, const double origin[3], const double inverse[3], const bool flat[3],
                           double reach) {
    double enter = 0;
    double leave = reach;
    for (int axis = 0; axis < 3; ++axis) {
        if (flat[axis]) {
            // Parallel to this pair of faces: inside the slab or never.
            if (origin[axis] < box.low[axis] || origin[axis] > box.high[axis]) return -1;
            continue;
        }
        double near = (box.low[axis] - origin[axis]) * inverse[axis];
        double far = (box.high[axis] - origin[axis]) * inverse[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return -1;
    }
    return enter;
}

bool MeshRayScene::Intersect(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, ID3DXMesh::Hit* hit) const {
    if (nodes.empty()) return false;
    const double from[3] = {origin.x, origin.y, origin.z};
    const double along[3] = {direction.x, direction.y, direction.z};
    double inverse[3];
    bool flat[3];
    for (int axis = 0; axis < 3; ++axis) {
        flat[axis] = along[axis] == 0;
        inverse[axis] = flat[axis] ? 0 : 1 / along[axis];
    }
    bool found = false;
    TriangleHit best{std::numeric_limits<double>::infinity(), 0, 0};
    DWORD bestFace = 0;
    // Nodes still to visit, each with the distance at which the ray enters it.
    struct Pending {
        std::uint32_t node;
        double enter;
    };
    Pending stack[kStackDepth];
    int depth = 0;
    double rootEnter = Enter(nodes[0].box, from, inverse, flat, best.distance);
    if (rootEnter >= 0) stack[depth++] = {0, rootEnter};
    while (depth > 0) {
        const Pending pending = stack[--depth];
        // A box entered beyond the best hit holds nothing nearer; one entered exactly there may
        // still hold a lower face at that distance.
        if (pending.enter > best.distance) continue;
        const Node& node = nodes[pending.node];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                TriangleHit candidate{};
                if (!HitTriangle(triangles[i].corner, from, along, candidate)) continue;
                DWORD face = triangles[i].face;
                if (candidate.distance < best.distance || (candidate.distance == best.distance && face < bestFace)) {
                    best = candidate;
                    bestFace = face;
                    found = true;
                }
            }
            continue;
        }
        std::uint32_t children[2] = {pending.node + 1, node.first};
        double enter[2];
        for (int c = 0; c < 2; ++c) enter[c] = Enter(nodes[children[c]].box, from, inverse, flat, best.distance);
        // The nearer child goes on top, to be visited first.
        int nearer = enter[1] >= 0 && (enter[0] < 0 || enter[1] < enter[0]) ? 1 : 0;
        int farther = 1 - nearer;
        if (enter[farther] >= 0) stack[depth++] = {children[farther], enter[farther]};
        if (enter[nearer] >= 0) stack[depth++] = {children[nearer], enter[nearer]};
    }
    if (!found) return false;
    // u and v weigh the second and third corners, as D3DX's do.
    *hit = ID3DXMesh::Hit{bestFace, float(best.u), float(best.v), float(best.distance)};
    return true;
}
