#pragma once
// The rain's curtains in one full-screen pass (FxFiles/RainShader.fx): every curtain is a
// textured board, and a software renderer pays for each board's pixels one by one, where this
// pass shades each pixel once for all of them. The picture is that of the boards drawn one
// after another, each hidden where the scene is nearer.
#include "platform/D3DXEffect.h"
#include "platform/D3DXMath.h"
#include "velokit/PolygonBoard.h"

namespace Velokit {

class RainShader {
public:
    static constexpr int kMaxLayers = 6;

    // Compiles FxFiles/RainShader.fx; a failure is shown and the curtains are drawn as boards.
    void Init();
    bool Ready() const { return effect != nullptr; }
    // A curtain as the board would draw it with this world matrix through the device's view and
    // projection: a white board whose corners 0, 1 and 3 span a rectangle in its own plane.
    // Curtains blend in the order they are added; one seen edge on, or past kMaxLayers, is left out.
    void AddLayer(const PolygonBoard& board, const D3DXMATRIX& world);
    // Draws the curtains added since the last pass with the texture, in the scene's unlit
    // states, and starts a new list.
    void Draw(IDirect3DTexture9* texture);
    void Release();

    ID3DXEffect* effect = nullptr;

private:
    D3DXMATRIX layers[kMaxLayers];
    int layerCount = 0;
};

}  // namespace Velokit
