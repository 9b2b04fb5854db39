#pragma once
// A 10 x 10 textured quad in the world, drawn as a fan of four coloured vertices.
#include <cstdint>

#include "platform/D3DTypes.h"

namespace Velokit {

// The vertex format 0x142: position, diffuse colour, one texture coordinate.
struct BoardVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(BoardVertex) == 24);

class PolygonBoard {
public:
    PolygonBoard();
    virtual ~PolygonBoard() = default;

    void ResetTexCoords();
    // Every vertex becomes white at the board's alpha.
    void ApplyAlpha();

    BoardVertex vertices[4];
    std::int32_t alpha;
};

}  // namespace Velokit
