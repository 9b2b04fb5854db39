#include "velokit/RainShader.h"

#include <algorithm>
#include <cmath>

#include "app/GraphicsDevice.h"
#include "velokit/ShaderCommon.h"

namespace Velokit {

namespace {

// Row-vector 3 x 3 and 3 x 4 matrices in double: the inverse of a far curtain's placement
// loses too much in float.
using Mat3 = double[3][3];

bool Invert(const Mat3 m, Mat3 out) {
    double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!std::isfinite(det) || std::fabs(det) < 1e-30) return false;
    double f = 1.0 / det;
    out[0][0] = c00 * f;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * f;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * f;
    out[1][0] = c01 * f;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * f;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * f;
    out[2][0] = c02 * f;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * f;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * f;
    return true;
}

// The quad over the whole view, in clip space, as a strip.
constexpr float kScreen[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};

}  // namespace

void RainShader::Init() {
    effect = CompileEffect("FxFiles/RainShader.fx");
    layerCount = 0;
}

// A point (x, y) of the board's plane reaches clip space as (x, y, 1) A for x, y and w, and
// (x, y, 1) Z for z; the texture coordinate is (x, y, 1) U. On screen at (sx, sy), the point is
// (sx, sy, 1) inverse(A) times w, so that (sx, sy, 1) inverse(A) [U | (0, 0, 1) | Z] is the
// texture coordinate over w, 1 over w and the depth, straight lines across the screen.
void RainShader::AddLayer(const PolygonBoard& board, const D3DXMATRIX& world) {
    if (layerCount == kMaxLayers) return;
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    D3DXMATRIX view;
    D3DXMATRIX projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    const D3DXMATRIX t = world * view * projection;
    const BoardVertex* v = board.vertices;
    // The board's plane: x and y along its own axes, z where its corners are.
    const double planeZ = v[0].z;
    const Mat3 a = {{t._11, t._12, t._14},
                    {t._21, t._22, t._24},
                    {planeZ * t._31 + t._41, planeZ * t._32 + t._42, planeZ * t._34 + t._44}};
    const double z[3] = {t._13, t._23, planeZ * t._33 + t._43};
    // The texture coordinate from the corners 0, 1 and 3.
    const Mat3 corners = {{v[0].x, v[0].y, 1}, {v[1].x, v[1].y, 1}, {v[3].x, v[3].y, 1}};
    Mat3 toCorners;
    Mat3 fromScreen;
    if (!Invert(corners, toCorners) || !Invert(a, fromScreen)) return;
    double texU[3];
    double texV[3];
    for (int r = 0; r < 3; ++r) {
        texU[r] = toCorners[r][0] * v[0].u + toCorners[r][1] * v[1].u + toCorners[r][2] * v[3].u;
        texV[r] = toCorners[r][0] * v[0].v + toCorners[r][1] * v[1].v + toCorners[r][2] * v[3].v;
    }
    D3DXMATRIX& layer = layers[layerCount];
    for (int r = 0; r < 3; ++r) {
        double row[4] = {0, 0, fromScreen[r][2], 0};
        for (int k = 0; k < 3; ++k) {
            row[0] += fromScreen[r][k] * texU[k];
            row[1] += fromScreen[r][k] * texV[k];
            row[3] += fromScreen[r][k] * z[k];
        }
        for (int c = 0; c < 4; ++c) layer.m[r][c] = static_cast<float>(row[c]);
    }
    auto [uLow, uHigh] = std::minmax({v[0].u, v[1].u, v[2].u, v[3].u});
    auto [vLow, vHigh] = std::minmax({v[0].v, v[1].v, v[2].v, v[3].v});
    layer.m[3][0] = uLow;
    layer.m[3][1] = uHigh;
    layer.m[3][2] = vLow;
    layer.m[3][3] = vHigh;
    ++layerCount;
}

void RainShader::Draw(IDirect3DTexture9* texture) {
    int count = layerCount;
    layerCount = 0;
    if (effect == nullptr || count == 0) return;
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
    effect->SetMatrixArray("layers", layers, static_cast<UINT>(count));
    effect->SetFloat("layerCount", static_cast<float>(count));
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
