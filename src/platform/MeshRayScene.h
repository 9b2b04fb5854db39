#pragma once
// One mesh's triangles in a bounding volume tree, answering nearest-hit ray queries.
//
// The game follows every hit for the rest of a run, so a hit must come out with the same bits
// on every machine: the tree is built in one thread, every test is plain IEEE arithmetic in
// double precision (no approximate reciprocals, no fused multiply-adds), and of two hits at the
// same distance the lower face wins, whatever order the tree visits them in.
#include <cstdint>
#include <vector>

#include "platform/ID3DXMesh.h"

class MeshRayScene {
public:
    explicit MeshRayScene(const ID3DXMesh& mesh);

    bool Intersect(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, ID3DXMesh::Hit* hit) const;

private:
    struct Triangle {
        D3DXVECTOR3 corner[3];
        DWORD face;
    };
    struct Box {
        float low[3];
        float high[3];
    };
    // A leaf holds triangles [first, first + count); an inner node (count 0) has its first
    // child right after it and its second at index first.
    struct Node {
        Box box;
        std::uint32_t first;
        std::uint32_t count;
    };

    std::uint32_t Build(std::uint32_t begin, std::uint32_t end);
    // Puts the faces of [begin, end) whose centres lie below the best plane across the axis
    // first and returns where the rest start; begin when no plane splits them.
    std::uint32_t SplitBySurface(std::uint32_t begin, std::uint32_t end, int axis, float low, float high);
    // Nearest entry distance of the ray into the box, or a negative value when it misses or
    // enters beyond reach.
    static double Enter(const Box& box, const double origin[3], const double inverse[3], const bool flat[3],
                        double reach);

    std::vector<Triangle> triangles;
    std::vector<Node> nodes;
};
