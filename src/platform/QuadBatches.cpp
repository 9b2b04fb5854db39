/*
 * Spreads quads over up to eight open batches, each with a rectangle that covers all its quads on
 * screen. Join works out the quad's rectangle, then walks from the newest batch to the oldest for
 * one of the same state, and opens a new batch when the walk is stopped. Batches stay in fixed
 * slots; only the list of slot numbers in order changes, and the rectangles go by slot too.
 */
#include "platform/QuadBatches.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/D3DXMath.h"

namespace {

// Well over the rounding of the GPU's own transform and a pixel of rasterising, at any size.
constexpr float kMargin = 0.02f;

}  // namespace

QuadBatches::QuadBatches() = default;

void QuadBatches::Rect::Take(const Rect& other) {
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

QuadBatches::Rect QuadBatches::ScreenRect(const DrawState& quadState, const DrawGeometry& quad) {
    constexpr float kFar = std::numeric_limits<float>::max();
    const D3DXMATRIX m = D3DXMATRIX(quadState.world) * D3DXMATRIX(quadState.view) * D3DXMATRIX(quadState.projection);
    Rect rect{kFar, kFar, -kFar, -kFar};
    const auto* corner = static_cast<const std::uint8_t*>(quad.vertices);
    for (UINT i = 0; i < quad.vertexCount; ++i, corner += quad.stride) {
        float p[3];
        std::memcpy(p, corner, sizeof p);
        float clip[4];
        // Direct3D's row vectors: the position times the matrix, with a w of 1, so the fourth row
        // is added as it is.
        for (int c = 0; c < 4; ++c) clip[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
        // A corner at or behind the eye: the quad may cover any part of the screen.
        if (!(clip[3] > 1e-6f)) return Rect{-kFar, -kFar, kFar, kFar};
        const float x = clip[0] / clip[3];
        const float y = clip[1] / clip[3];
        rect.Take(Rect{x - kMargin, y - kMargin, x + kMargin, y + kMargin});
    }
    return rect;
}

bool QuadBatches::Join(const DrawState& quadState, const DrawGeometry& quad) {
    const Rect rect = ScreenRect(quadState, quad);
    // Passing over a batch means being drawn before it, so its state is tried first and its
    // rectangle must be clear of the quad before an older one is looked at.
    for (std::size_t k = held; k-- > 0;) {
        QuadBatch& batch = batches[order[k]];
        if (batch.Takes(quadState, quad)) {
            if (!batch.Join(quadState, quad)) break;  // full
            rects[order[k]].Take(rect);
            return true;
        }
        if (rects[order[k]].Meets(rect)) break;
    }
    return Open(quadState, quad, rect);
}

bool QuadBatches::Open(const DrawState& quadState, const DrawGeometry& quad, const Rect& rect) {
    if (held == kBatches) return false;
    // Fewer than kBatches are held and a held batch has at least one quad, so this search ends at
    // an empty slot.
    std::size_t free = 0;
    while (!batches[free].Empty()) ++free;
    if (!batches[free].Join(quadState, quad)) return false;
    rects[free] = rect;
    order[held++] = free;
    return true;
}

void QuadBatches::DropOldest() {
    batches[order[0]].Clear();
    // Slot numbers move, not batches: order 2, 0, 1 becomes 0, 1, and slot 2 can be opened again.
    // At least one batch must be held.
    std::copy(order.begin() + 1, order.begin() + static_cast<std::ptrdiff_t>(held), order.begin());
    --held;
}
