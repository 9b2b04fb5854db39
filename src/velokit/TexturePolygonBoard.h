#pragma once
#include <memory>
#include <string>

#include "platform/D3DXMath.h"
#include "velokit/PolygonBoard.h"
#include "velokit/TextureHolder.h"

namespace Velokit {

// A board with a texture from the resource cache, which owns it.
class TexturePolygonBoard : public PolygonBoard {
public:
    // The scene sets the vertex format and the unlit, blended states before its boards draw.
    void Draw(const D3DXMATRIX& world);

    std::weak_ptr<TextureHolder> texture;
};

}  // namespace Velokit
