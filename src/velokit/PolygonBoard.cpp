/*
 * Sets up a quad's four vertices and restores their texture coordinates or colour from fixed
 * values. Changing alpha alone leaves the vertices as they are until ApplyAlpha runs.
 */
#include "velokit/PolygonBoard.h"

namespace Velokit {

namespace {
// In the board's XY plane, facing -Z, v growing downward.
constexpr BoardVertex kInitial[4] = {
    {-5, 5, 0, 0xFFFFFFFFu, 0, 0},
    {5, 5, 0, 0xFFFFFFFFu, 1, 0},
    {5, -5, 0, 0xFFFFFFFFu, 1, 1},
    {-5, -5, 0, 0xFFFFFFFFu, 0, 1},
};
}  // namespace

PolygonBoard::PolygonBoard() : vertices{kInitial[0], kInitial[1], kInitial[2], kInitial[3]}, alpha(255) {}

void PolygonBoard::ResetTexCoords() {
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = kInitial[i].u;
        vertices[i].v = kInitial[i].v;
    }
}

void PolygonBoard::ApplyAlpha() {
    for (BoardVertex& vertex : vertices) {
        // Alpha should lie in 0 to 255, as only its low eight bits survive the shift: 128 gives
        // 0x80FFFFFF.
        vertex.color = static_cast<D3DCOLOR>(alpha) << 24 | 0xFFFFFFu;
    }
}

}  // namespace Velokit
