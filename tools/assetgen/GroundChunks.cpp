#include "GroundChunks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kChunkCells = 8;
// How far, up or down, the coarser land may stand from the full one at a grid point: little
// next to the path, where the camera is, more with every unit farther out.
constexpr float kNearTolerance = 0.1f;
constexpr float kTolerancePerUnit = 0.003f;

using Face = std::array<int, 3>;

Vec3 Middle(const Mesh& mesh, const Face& f) {
    return (mesh.vertices[f[0]].p + mesh.vertices[f[1]].p + mesh.vertices[f[2]].p) * (1.0f / 3);
}

// Wound as the land's own faces: Cross(b - a, c - a) points up.
Face FacingUp(const Mesh& mesh, Face f) {
    Vec3 a = mesh.vertices[f[0]].p;
    if (Cross(mesh.vertices[f[1]].p - a, mesh.vertices[f[2]].p - a).y < 0) std::swap(f[1], f[2]);
    return f;
}

// Height of the triangle's plane at (x, z), when (x, z) lies in the triangle seen from above.
bool HeightIn(const Mesh& mesh, const Face& f, float x, float z, float& height) {
    Vec3 a = mesh.vertices[f[0]].p, b = mesh.vertices[f[1]].p, c = mesh.vertices[f[2]].p;
    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-9f) return false;
    float la = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    float lb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    float lc = 1 - la - lb;
    constexpr float kEdge = -1e-4f;
    if (la < kEdge || lb < kEdge || lc < kEdge) return false;
    height = la * a.y + lb * b.y + lc * c.y;
    return true;
}

// A square of grid cells drawn as one: its south-west grid point and its size in cells.
struct Cell {
    int i, j, size;
};

class Chunker {
public:
    explicit Chunker(const GroundPair& pair) : in(pair.ground), lines(pair.gridLines) {
        if (lines < 2 || (lines - 1) % kChunkCells != 0 ||
            in.vertices.size() < static_cast<std::size_t>(lines) * lines) {
            throw std::runtime_error("the ground's grid does not divide into chunks");
        }
        for (int i = 0; i < lines; ++i) {
            xs.push_back(in.vertices[Point(i, 0)].p.x);
            zs.push_back(in.vertices[Point(0, i)].p.z);
        }
        chunks = (lines - 1) / kChunkCells;
        land.resize(static_cast<std::size_t>(chunks) * chunks);
        props.resize(land.size());
        full.assign(land.size(), false);
        for (std::size_t f = 0; f < in.faces.size(); ++f) {
            Vec3 m = Middle(in, in.faces[f]);
            int chunk = ChunkAlong(zs, m.z) * chunks + ChunkAlong(xs, m.x);
            bool isLand = static_cast<int>(f) < pair.terrainFaces;
            (isLand ? land : props)[chunk].push_back(static_cast<int>(f));
            // A face cut along the path's edge has a corner off the grid: the chunk keeps every face.
            const Face& face = in.faces[f];
            if (isLand && std::max({face[0], face[1], face[2]}) >= lines * lines) full[chunk] = true;
        }
    }

    Mesh Run() {
        std::vector<std::vector<Cell>> cells(land.size());
        active.assign(static_cast<std::size_t>(lines) * lines, false);
        for (int chunk = 0; chunk < chunks * chunks; ++chunk) {
            if (full[chunk]) {
                for (int f : land[chunk]) {
                    for (int k : in.faces[f]) {
                        if (k < lines * lines) active[k] = true;
                    }
                }
                continue;
            }
            int cx = chunk % chunks;
            int cz = chunk / chunks;
            Split(Cell{cx * kChunkCells, cz * kChunkCells, kChunkCells}, Tolerance(cx, cz), cells[chunk]);
            for (const Cell& c : cells[chunk]) {
                for (int k : Corners(c)) active[k] = true;
            }
        }
        Mesh out;
        out.materials = in.materials;
        std::vector<int> renumbered(in.vertices.size(), -1);
        auto add = [&](const Face& f, int material) {
            Face mapped;
            for (int k = 0; k < 3; ++k) {
                int& to = renumbered[f[k]];
                if (to < 0) {
                    to = static_cast<int>(out.vertices.size());
                    out.vertices.push_back(in.vertices[f[k]]);
                }
                mapped[k] = to;
            }
            out.faces.push_back(mapped);
            out.faceMaterial.push_back(material);
        };
        for (int chunk = 0; chunk < chunks * chunks; ++chunk) {
            if (full[chunk]) {
                for (int f : land[chunk]) add(in.faces[f], in.faceMaterial[f]);
            }
            for (const Cell& c : cells[chunk]) {
                for (const Face& f : Triangles(c)) add(f, MaterialUnder(chunk, Middle(in, f)));
            }
            for (int f : props[chunk]) add(in.faces[f], in.faceMaterial[f]);
        }
        return out;
    }

private:
    int Point(int i, int j) const { return j * lines + i; }
    // The chunk of a coordinate, along one axis.
    int ChunkAlong(const std::vector<float>& at, float v) const {
        int cell = static_cast<int>(std::upper_bound(at.begin(), at.end(), v) - at.begin()) - 1;
        return std::clamp(cell, 0, lines - 2) / kChunkCells;
    }

    // Grows with the whole chunks between this one and the nearest one on the path.
    float Tolerance(int cx, int cz) const {
        int apart = chunks;
        for (int chunk = 0; chunk < chunks * chunks; ++chunk) {
            if (!full[chunk]) continue;
            int gap = std::max(std::abs(chunk % chunks - cx), std::abs(chunk / chunks - cz)) - 1;
            apart = std::min(apart, gap);
        }
        float chunkWidth = xs[2 * kChunkCells] - xs[kChunkCells];
        return kNearTolerance + kTolerancePerUnit * chunkWidth * static_cast<float>(std::max(apart, 0));
    }

    // The cell as it is when its two triangles stay within the tolerance at every grid point
    // inside it, else its four quarters, each split the same way.
    void Split(const Cell& c, float tolerance, std::vector<Cell>& out) const {
        if (c.size == 1 || LargestError(c) <= tolerance) {
            out.push_back(c);
            return;
        }
        int half = c.size / 2;
        for (int q = 0; q < 4; ++q) Split(Cell{c.i + half * (q % 2), c.j + half * (q / 2), half}, tolerance, out);
    }

    std::array<int, 4> Corners(const Cell& c) const {
        return {Point(c.i, c.j), Point(c.i + c.size, c.j), Point(c.i + c.size, c.j + c.size), Point(c.i, c.j + c.size)};
    }

    // The cell's two triangles, the diagonal alternating as the full grid's does.
    std::array<Face, 2> Pair(const Cell& c) const {
        auto [sw, se, ne, nw] = Corners(c);
        if (((c.i + c.j) / c.size) % 2 == 0) return {FacingUp(in, {sw, nw, ne}), FacingUp(in, {sw, ne, se})};
        return {FacingUp(in, {sw, nw, se}), FacingUp(in, {se, nw, ne})};
    }

    float LargestError(const Cell& c) const {
        std::array<Face, 2> pair = Pair(c);
        float largest = 0;
        for (int j = c.j; j <= c.j + c.size; ++j) {
            for (int i = c.i; i <= c.i + c.size; ++i) {
                const Vec3& p = in.vertices[Point(i, j)].p;
                float h = 0;
                if (!HeightIn(in, pair[0], p.x, p.z, h) && !HeightIn(in, pair[1], p.x, p.z, h)) return INFINITY;
                largest = std::max(largest, std::fabs(h - p.y));
            }
        }
        return largest;
    }

    // The cell's two triangles, or, where a finer neighbour has points on its edges, a fan round
    // its middle through them all, so that the land has no crack between cells of any size.
    std::vector<Face> Triangles(const Cell& c) const {
        const int corner[4][2] = {{c.i, c.j}, {c.i + c.size, c.j}, {c.i + c.size, c.j + c.size}, {c.i, c.j + c.size}};
        std::vector<int> ring;
        for (int s = 0; s < 4; ++s) {
            const int* from = corner[s];
            const int* to = corner[(s + 1) % 4];
            int di = (to[0] - from[0]) / c.size;
            int dj = (to[1] - from[1]) / c.size;
            for (int k = 0; k < c.size; ++k) {
                int p = Point(from[0] + di * k, from[1] + dj * k);
                if (k == 0 || active[p]) ring.push_back(p);
            }
        }
        if (ring.size() == 4) {
            std::array<Face, 2> pair = Pair(c);
            return {pair[0], pair[1]};
        }
        std::vector<Face> fan;
        const int middle = Point(c.i + c.size / 2, c.j + c.size / 2);
        for (std::size_t k = 0; k < ring.size(); ++k) {
            fan.push_back(FacingUp(in, {middle, ring[k], ring[(k + 1) % ring.size()]}));
        }
        return fan;
    }

    // The material of the full land's face at the point: grass, or rock where it is steep.
    int MaterialUnder(int chunk, Vec3 p) const {
        float h = 0;
        for (int f : land[chunk]) {
            if (HeightIn(in, in.faces[f], p.x, p.z, h)) return in.faceMaterial[f];
        }
        return in.faceMaterial[land[chunk].front()];
    }

    const Mesh& in;
    const int lines;
    std::vector<float> xs;
    std::vector<float> zs;
    int chunks = 0;
    std::vector<std::vector<int>> land;   // land faces by chunk, row by row from the south-west
    std::vector<std::vector<int>> props;  // walls, trees and boulders by chunk
    std::vector<bool> full;               // the chunk keeps every face
    std::vector<bool> active;             // grid points some drawn face has for a corner
};

}  // namespace

Mesh ChunkGround(const GroundPair& pair) { return Chunker(pair).Run(); }
