#pragma once
// Owns the Direct3D objects of the process and the render states every draw takes for granted.
#include "platform/D3D9.h"
#include "platform/D3DXFont.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXSprite.h"

namespace Velokit {
class CTexture;
}

class GraphicsDevice {
public:
    static GraphicsDevice& Instance();

    bool Initialize(HWND window, int width, int height, bool fullScreen);
    void SetDefaultStates();
    void SetDirectionalLight(const D3DVECTOR& direction, const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& ambient,
                             const D3DCOLORVALUE& specular);
    void SetBlendForAlpha(bool depthWrite);
    // Blending stays on for every draw but the opaque ones, which need not read back the
    // pixels they cover (a large share of a frame's cost on a software renderer).
    void SetBlending(bool on);
    // Linear fog by depth from start to end in the colour; off draws without it.
    void SetFog(bool on, const D3DCOLORVALUE& color = {}, float start = 0, float end = 0);
    // Light (the sun balls, their auras, the goal) shines through the fog: draw runs with it off.
    template <typename DrawFn>
    void WithoutFog(DrawFn draw) {
        DWORD on = 0;
        device->GetRenderState(D3DRS_FOGENABLE, &on);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
        draw();
        device->SetRenderState(D3DRS_FOGENABLE, on);
    }
    // Draws sourceRect (null: the record's whole rect) of the picture with the open sprite batch,
    // sized so its diagonal is 100 pixels before scale (null: 1, 1) applies, top-left at position.
    void DrawSprite(const Velokit::CTexture* texture, const D3DXVECTOR2& position, const RECT* sourceRect,
                    const D3DXVECTOR2* scale);
    void Release();
    // The share of the picture's size that the 3-D scene is drawn at from the next frame on.
    void SetSceneScale(float scale);
    // See RenderBackend::HandOver.
    void HandOver();
    float SceneScale() const { return sceneScale; }

    IDirect3DDevice9* Device() const { return device; }
    ID3DXSprite* Sprite() const { return sprite; }
    ID3DXFont* Font() const { return font; }
    // Not the Part's: the larger, bold font of the menus (the title's second line, the pause,
    // the options screen).
    ID3DXFont* MenuFont() const { return menuFont; }
    int BackBufferWidth() const { return static_cast<int>(presentParameters.BackBufferWidth); }
    int BackBufferHeight() const { return static_cast<int>(presentParameters.BackBufferHeight); }

private:
    IDirect3D9* direct3d;
    IDirect3DDevice9* device;
    D3DPRESENT_PARAMETERS presentParameters;
    ID3DXSprite* sprite;
    ID3DXFont* font;
    ID3DXFont* menuFont;
    float sceneScale;
};
