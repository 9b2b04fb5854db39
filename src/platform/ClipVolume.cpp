#include "platform/ClipVolume.h"

#include <algorithm>
#include <cmath>

namespace {

// Each side as a sum of the clip coordinates x, y, z, w.
constexpr float kSideWeights[6][4] = {
    {1, 0, 0, 1}, {-1, 0, 0, 1},  // left, right
    {0, 1, 0, 1}, {0, -1, 0, 1},  // bottom, top
    {0, 0, 1, 0}, {0, 0, -1, 1},  // near, far
};

// Far more than the float rounding of any order of the same products.
constexpr float kRoundingShare = 1e-3f;

}  // namespace

ClipVolume::ClipVolume(const D3DXMATRIX& m) {
    for (int s = 0; s < 6; ++s) {
        const float* k = kSideWeights[s];
        for (int i = 0; i < 3; ++i) {
            sides[s].a[i] = k[0] * m(i, 0) + k[1] * m(i, 1) + k[2] * m(i, 2) + k[3] * m(i, 3);
        }
        sides[s].b = k[0] * m(3, 0) + k[1] * m(3, 1) + k[2] * m(3, 2) + k[3] * m(3, 3);
    }
    // The eye: sum over i of p_i m(i, c) = -m(3, c) for the columns c of x, y and w, by Cramer's rule.
    const int columns[3] = {0, 1, 3};
    double a[3][3];
    double right[3];
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) a[r][i] = m(i, columns[r]);
        right[r] = -m(3, columns[r]);
    }
    auto determinant = [](const double (&x)[3][3]) {
        return x[0][0] * (x[1][1] * x[2][2] - x[1][2] * x[2][1]) - x[0][1] * (x[1][0] * x[2][2] - x[1][2] * x[2][0]) +
               x[0][2] * (x[1][0] * x[2][1] - x[1][1] * x[2][0]);
    };
    double whole = determinant(a);
    if (std::fabs(whole) < 1e-12) return;
    float found[3];
    for (int i = 0; i < 3; ++i) {
        double replaced[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) replaced[r][c] = c == i ? right[r] : a[r][c];
        }
        found[i] = static_cast<float>(determinant(replaced) / whole);
    }
    viewer = D3DXVECTOR3(found[0], found[1], found[2]);
    hasViewer = std::isfinite(found[0]) && std::isfinite(found[1]) && std::isfinite(found[2]);
}

// A model point p is at world height sum over i of p_i world(i, 1), plus world(3, 1).
void ClipVolume::HideBelow(const D3DXMATRIX& world, float height) {
    Side& floor = sides[6];
    for (int i = 0; i < 3; ++i) floor.a[i] = world(i, 1);
    floor.b = world(3, 1) - height;
    sideCount = 7;
}

bool ClipVolume::MayShow(const D3DXVECTOR3& low, const D3DXVECTOR3& high) const {
    const float lows[3] = {low.x, low.y, low.z};
    const float highs[3] = {high.x, high.y, high.z};
    for (int s = 0; s < sideCount; ++s) {
        const Side& side = sides[s];
        // The corner of the box furthest inside this side, and the size of the terms summed.
        float most = side.b;
        float size = std::fabs(side.b);
        for (int i = 0; i < 3; ++i) {
            most += side.a[i] * (side.a[i] > 0 ? highs[i] : lows[i]);
            size += std::fabs(side.a[i]) * std::max(std::fabs(lows[i]), std::fabs(highs[i]));
        }
        if (most < -kRoundingShare * size) return false;
    }
    return true;
}
