#pragma once
#include <memory>
#include <string_view>

#include "platform/D3DXMath.h"
#include "velokit/PolygonBoard.h"
#include "velokit/TextureHolder.h"

namespace Velokit {

// A board with a texture from the resource cache, which owns it.
class TexturePolygonBoard : public PolygonBoard {
public:
    // The cache's texture for the path; width and height 0 mean the file's size, colorKey 0 none.
    void SetTexture(std::string_view path, UINT width, UINT height, D3DCOLOR colorKey);
    // The scene sets the vertex format and the unlit, blended states before its boards draw.
    void Draw(const D3DXMATRIX& world);

    std::weak_ptr<TextureHolder> texture;
};

}  // namespace Velokit
