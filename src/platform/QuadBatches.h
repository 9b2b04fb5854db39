#pragma once
// Several QuadBatch of different states held at once, so that quads of one state join one draw
// even when quads of other states come between them (a cloud's rain and its splashes, cloud
// after cloud). A quad may join an earlier batch of its state only where no quad of the batches
// after it can share a pixel with it: on the screen's rectangle of each, then the order of the
// draws changes no pixel. Otherwise it starts a new batch, drawn after the others.
#include <array>
#include <cstddef>

#include "platform/QuadBatch.h"

class QuadBatches {
public:
    QuadBatches();

    // True when the quad is now held; it must not be drawn by itself. False when every batch is
    // in use: the caller draws the oldest (Oldest, then DropOldest) and tries again. A quad that
    // QuadBatch::Joinable refuses must not come here.
    bool Join(const DrawState& quadState, const DrawGeometry& quad);

    bool Empty() const { return held == 0; }
    // The batch drawn first, while some are held.
    const QuadBatch& Oldest() const { return batches[order[0]]; }
    void DropOldest();

private:
    // Where on the screen a quad may land, in normalised device coordinates, with a margin.
    struct Rect {
        float left, bottom, right, top;
        bool Meets(const Rect& other) const {
            return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
        }
        void Take(const Rect& other);
    };
    static Rect ScreenRect(const DrawState& quadState, const DrawGeometry& quad);
    // Starts a batch after the held ones; false when none is free.
    bool Open(const DrawState& quadState, const DrawGeometry& quad, const Rect& rect);

    static constexpr std::size_t kBatches = 8;
    std::array<QuadBatch, kBatches> batches;
    std::array<Rect, kBatches> rects{};
    std::array<std::size_t, kBatches> order{};  // the held batches, first drawn first
    std::size_t held = 0;
};
