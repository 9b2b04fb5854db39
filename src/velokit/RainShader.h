#pragma once
// The rain's curtains in one full-screen pass (FxFiles/RainShader.fx): every curtain is a
// textured board over the whole view, and a software renderer pays for each board's pixels one
// by one, where this pass shades each pixel once for all of them. The picture is that of the
// boards drawn one after another, each hidden where the scene is nearer.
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
    // A curtain as the board would draw it with this world matrix (a turn and a place) through
    // the device's view and perspective projection: a white board in its own plane z = 0, its
    // corners 0 to 1 along x and 0 to 3 along y, its texture running along its edges. The
    // curtains of one pass are turned alike (the first one's turn holds) and blend in the order
    // they are added; one behind the camera, or past kMaxLayers, is left out.
    void AddLayer(const PolygonBoard& board, const D3DXMATRIX& world);
    // Draws the curtains added since the last pass with the texture, in the scene's unlit
    // states, and starts a new list.
    void Draw(IDirect3DTexture9* texture);
    void Release();

    ID3DXEffect* effect = nullptr;

private:
    // What every curtain of the pass shares: the camera, the projection and the curtains' turn.
    void BeginPass(const D3DXMATRIX& world);

    D3DXMATRIX rays;
    D3DXVECTOR4 depthRange;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 axes[3];
    D3DXMATRIX layers[kMaxLayers];
    int layerCount = 0;
};

}  // namespace Velokit
