#include "platform/QuadBatch.h"

#include <cstring>
#include <type_traits>

#include "platform/D3D9.h"

namespace {

static_assert(std::is_trivially_copyable_v<DrawState>, "states are compared and copied as bytes");

constexpr std::size_t kWorldStart = offsetof(DrawState, world);
constexpr std::size_t kWorldEnd = offsetof(DrawState, view);
constexpr int kCornersPerQuad = 6;

// The quad's corners in triangle-list order, two triangles wound as the fan or strip winds
// them, each beginning with the vertex that a flat-shaded triangle of the original takes its
// colour from.
constexpr int kFanCorners[kCornersPerQuad] = {1, 2, 0, 2, 3, 0};
constexpr int kStripCorners[kCornersPerQuad] = {0, 1, 2, 1, 3, 2};

}  // namespace

QuadBatch::QuadBatch() : vertices(kMaxQuads * kCornersPerQuad * kMaxStride) {}

bool QuadBatch::Joinable(const DrawState& quadState, const DrawGeometry& quad) {
    bool quadShape = (quad.primitiveType == D3DPT_TRIANGLEFAN || quad.primitiveType == D3DPT_TRIANGLESTRIP) &&
                     quad.vertexCount == 4 && quad.vertexBuffer == 0 && quad.indices == nullptr &&
                     quad.stride <= kMaxStride;
    // Lighting would need the world transform for the normals; a projective one, for w. A last
    // column of (0, 0, 0, w) gives every corner the same w, which Join divides out: a
    // billboard's inverted view leaves w a hair off 1.
    const D3DMATRIX& w = quadState.world;
    bool affine = w._14 == 0 && w._24 == 0 && w._34 == 0 && w._44 != 0;
    return quadShape && affine && quadState.effectProgram == 0 && quadState.renderStates[D3DRS_LIGHTING] == 0 &&
           (quadState.fvf & D3DFVF_XYZ) != 0;
}

bool QuadBatch::SameState(const DrawState& other) const {
    const auto* a = reinterpret_cast<const std::uint8_t*>(&state);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&other);
    return std::memcmp(a, b, kWorldStart) == 0 &&
           std::memcmp(a + kWorldEnd, b + kWorldEnd, sizeof(DrawState) - kWorldEnd) == 0;
}

bool QuadBatch::Join(const DrawState& quadState, const DrawGeometry& quad) {
    if (!Joinable(quadState, quad)) return false;
    if (quads == 0) {
        std::memcpy(&state, &quadState, sizeof state);
        state.world = D3DMATRIX{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
        stride = quad.stride;
    } else if (quads == kMaxQuads || !Takes(quadState, quad)) {
        return false;
    }
    const D3DMATRIX& m = quadState.world;
    const auto* from = static_cast<const std::uint8_t*>(quad.vertices);
    std::uint8_t* to = vertices.data() + quads * kCornersPerQuad * stride;
    const int* corners = quad.primitiveType == D3DPT_TRIANGLEFAN ? kFanCorners : kStripCorners;
    const float toOne = 1.0f / m._44;
    for (int i = 0; i < kCornersPerQuad; ++i, to += stride) {
        const std::uint8_t* corner = from + std::size_t(corners[i]) * stride;
        std::memcpy(to, corner, stride);
        float p[3];
        std::memcpy(p, corner, sizeof p);
        // Row vectors, as Direct3D transforms them.
        const float moved[3] = {(p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41) * toOne,
                                (p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42) * toOne,
                                (p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43) * toOne};
        std::memcpy(to, moved, sizeof moved);
    }
    ++quads;
    return true;
}

DrawGeometry QuadBatch::Geometry() const {
    auto count = static_cast<UINT>(quads * kCornersPerQuad);
    return DrawGeometry{D3DPT_TRIANGLELIST, vertices.data(), count, stride, nullptr, 0, 0, 0};
}
