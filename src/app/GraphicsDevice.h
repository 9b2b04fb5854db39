#pragma once
// Owns the Direct3D objects of the process and the render states every draw takes for granted.
#include "platform/D3D9.h"
#include "platform/D3DXMath.h"

class GraphicsDevice {
public:
    static GraphicsDevice& Instance();

    bool Initialize(HWND window, int width, int height, bool fullScreen);
    void SetDefaultStates();
    void SetDirectionalLight(const D3DVECTOR& direction, const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& ambient,
                             const D3DCOLORVALUE& specular);
    void SetBlendForAlpha(bool depthWrite);
    void Release();

    IDirect3DDevice9* Device() const { return device; }
    int BackBufferWidth() const { return static_cast<int>(presentParameters.BackBufferWidth); }
    int BackBufferHeight() const { return static_cast<int>(presentParameters.BackBufferHeight); }

private:
    IDirect3D9* direct3d;
    IDirect3DDevice9* device;
    D3DPRESENT_PARAMETERS presentParameters;
};
