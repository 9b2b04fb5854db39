#pragma once
// Small quads drawn one after another in the same state (an effect's boards, a sprite batch's
// pictures) joined into one draw of a triangle list: a software renderer pays far more for each
// draw call than for the few vertices it carries. Each quad's own world transform is applied
// here, so the joined draw has none.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/RenderBackend.h"

class QuadBatch {
public:
    QuadBatch();

    // True when the quad is now held by the batch, and must not be drawn by itself. False for a
    // draw the batch can't hold, or when the batch is full or holds quads of another state: the
    // caller then draws what the batch holds first, clears it, and tries again.
    bool Join(const DrawState& quadState, const DrawGeometry& quad);
    // A draw the batch can hold: a small unlit quad of the fixed-function stage from user memory.
    static bool Joinable(const DrawState& quadState, const DrawGeometry& quad);
    // The batch holds quads of this one's state and vertex size (it may still be full).
    bool Takes(const DrawState& quadState, const DrawGeometry& quad) const {
        return quads > 0 && quad.stride == stride && SameState(quadState);
    }

    bool Empty() const { return quads == 0; }
    // What the batch holds as one draw; the vertices stay valid until the next Join or Clear.
    const DrawState& State() const { return state; }
    DrawGeometry Geometry() const;
    void Clear() { quads = 0; }

private:
    // The same in everything but the world transform.
    bool SameState(const DrawState& other) const;

    static constexpr std::size_t kMaxQuads = 1024;
    static constexpr UINT kMaxStride = 64;

    DrawState state{};
    std::vector<std::uint8_t> vertices;  // sized once, for kMaxQuads of the largest stride
    UINT stride = 0;
    std::size_t quads = 0;
};
