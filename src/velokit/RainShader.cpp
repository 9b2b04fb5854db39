#include "velokit/RainShader.h"

#include <cmath>

#include "app/GraphicsDevice.h"
#include "velokit/MatrixOps.h"
#include "velokit/ShaderCommon.h"

namespace Velokit {

namespace {

// The quad over the whole view, in clip space, as a strip.
constexpr float kScreen[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void RainShader::Init() {
    effect = CompileEffect("FxFiles/RainShader.fx");
    layerCount = 0;
}

// A perspective projection takes the view-space point (x, y, z) to the screen at
// ((x P11 + z P31) / z, (y P22 + z P32) / z) and to the depth P33 + P43 / z. The pixel at (sx, sy)
// thus looks along r = ((sx - P31) / P11, (sy - P32) / P22, 1), which reaches the depth z at r z.
// Along r, the curtains' axes X, Y and Z (in view space) grow by r.X, r.Y and r.Z: `rays` gives
// those three for (sx, sy, 1). A curtain whose middle lies dZ ahead of the eye along Z is met at
// z = dZ / r.Z, where its own x and y are dZ a and dZ b less its middle's offsets, with
// a = r.X / r.Z and b = r.Y / r.Z: the same a and b for every curtain of the pass.
void RainShader::BeginPass(const D3DXMATRIX& world) {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    D3DXMATRIX view;
    D3DXMATRIX projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX cameraWorld;
    D3DXMatrixInverse(&cameraWorld, nullptr, &view);
    eye = Row(cameraWorld, 3);
    D3DXMatrixIdentity(&rays);
    for (int k = 0; k < 3; ++k) {
        axes[k] = Row(world, k);
        D3DXVECTOR3 seen;
        D3DXVec3TransformNormal(&seen, &axes[k], &view);
        float across = seen.x / projection._11;
        float up = seen.y / projection._22;
        rays.m[0][k] = across;
        rays.m[1][k] = up;
        rays.m[2][k] = seen.z - projection._31 * across - projection._32 * up;
        rays.m[3][k] = 0;
    }
    rays.m[0][3] = rays.m[1][3] = rays.m[2][3] = rays.m[3][3] = 0;
    float p33 = projection._33;
    float p43 = projection._43;
    depthRange = D3DXVECTOR4(p33, p43, -p43 / p33, p43 / (1 - p33));
}

void RainShader::AddLayer(const PolygonBoard& board, const D3DXMATRIX& world) {
    if (layerCount == kMaxLayers) return;
    if (layerCount == 0) BeginPass(world);
    const D3DXVECTOR3 middle = Row(world, 3) - eye;
    const float offsetX = Dot(middle, axes[0]);
    const float offsetY = Dot(middle, axes[1]);
    const float ahead = Dot(middle, axes[2]);
    const BoardVertex* v = board.vertices;
    const float width = v[1].x - v[0].x;
    const float height = v[3].y - v[0].y;
    if (!(ahead > 0) || width == 0 || height == 0) return;
    // Texture coordinates per unit of the board's x and y.
    const float perX = (v[1].u - v[0].u) / width;
    const float perY = (v[3].v - v[0].v) / height;
    D3DXMATRIX& layer = layers[layerCount++];
    layer = D3DXMATRIX(v[0].u - (offsetX + v[0].x) * perX, v[0].v - (offsetY + v[0].y) * perY, ahead * perX,
                       ahead * perY,
                       // The box of a and b the board covers: middle and half-size.
                       ((v[0].x + v[1].x) / 2 + offsetX) / ahead, ((v[0].y + v[3].y) / 2 + offsetY) / ahead,
                       std::fabs(width) / (2 * ahead), std::fabs(height) / (2 * ahead),  //
                       ahead, 0, 0, 0,  //
                       0, 0, 0, 0);
}

void RainShader::Draw(IDirect3DTexture9* texture) {
    int count = layerCount;
    layerCount = 0;
    if (effect == nullptr || count == 0) return;
    // The pass's curtains not used cover nothing.
    for (int i = count; i < kMaxLayers; ++i) {
        layers[i] = D3DXMATRIX(0, 0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    // The pass tests the depth itself and adds to what lies under it premultiplied.
    constexpr D3DRENDERSTATETYPE kChanged[] = {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                               D3DRS_CULLMODE};
    constexpr DWORD kPass[] = {0, 0, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DCULL_NONE};
    DWORD saved[std::size(kChanged)];
    for (std::size_t i = 0; i < std::size(kChanged); ++i) {
        device->GetRenderState(kChanged[i], &saved[i]);
        device->SetRenderState(kChanged[i], kPass[i]);
    }
    DWORD fvf = 0;
    device->GetFVF(&fvf);
    device->SetFVF(D3DFVF_XYZ);
    effect->SetTechnique("Rain");
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    effect->SetTexture("rainTex", texture);
    effect->SetMatrix("rays", &rays);
    effect->SetVector("depthRange", &depthRange);
    effect->SetMatrixArray("layers", layers, kMaxLayers);
    effect->CommitChanges();
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kScreen, sizeof kScreen[0]);
    effect->EndPass();
    effect->End();
    device->SetFVF(fvf);
    for (std::size_t i = 0; i < std::size(kChanged); ++i) device->SetRenderState(kChanged[i], saved[i]);
}

void RainShader::Release() {
    ReleaseEffect(effect);
    layerCount = 0;
}

}  // namespace Velokit
