/*
 * Gives mesh tests a slow but simple ray query to compare a faster one with, and a generated
 * ground to run it on. BruteForceIntersect walks the whole index list and keeps the best hit so
 * far; GroundText writes a mesh as text for a loader to read. Neither keeps any state between
 * calls.
 */
#pragma once
// The reference ray test: every triangle, both faces, nearest hit at t >= 0 (Moller-Trumbore).
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "platform/ID3DXMesh.h"

// The defaults describe a miss. The infinite distance also lets the first triangle hit win the
// comparison without a special case.
struct BruteForceHit {
    bool hit = false;
    DWORD face = 0;
    float u = 0;
    float v = 0;
    float distance = std::numeric_limits<float>::infinity();
    float edgeMargin = 0;  // smallest barycentric weight: near 0 the hit grazes an edge
};

inline BruteForceHit BruteForceIntersect(const ID3DXMesh& mesh, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
    BruteForceHit best;
    for (DWORD f = 0; f < mesh.GetNumFaces(); ++f) {
        const D3DXVECTOR3& a = mesh.Position(mesh.Index(3 * f));
        const D3DXVECTOR3& b = mesh.Position(mesh.Index(3 * f + 1));
        const D3DXVECTOR3& c = mesh.Position(mesh.Index(3 * f + 2));
        // Widened before subtracting, so that the edges of triangles far from the origin do not
        // lose digits to float rounding.
        double e1[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
        double e2[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
        double d[3] = {direction.x, direction.y, direction.z};
        double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area. Taking the absolute value lets both windings through.
        if (std::fabs(det) < 1e-12) continue;
        double s[3] = {double(origin.x) - a.x, double(origin.y) - a.y, double(origin.z) - a.z};
        double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        if (u < 0 || u > 1) continue;
        double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        if (v < 0 || u + v > 1) continue;
        double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        // t counts in lengths of direction, which need not be a unit vector. On a tie the lower
        // face number stays.
        if (t < 0 || t >= best.distance) continue;
        // With u = 0.2 and v = 0.3 the third weight is 0.5, so the margin is 0.2.
        best = {true, f, float(u), float(v), float(t), float(std::fmin(std::fmin(u, v), 1 - u - v))};
    }
    return best;
}

// A grid of columns x rows quads over a rolling ground, two triangles each, written as .x text.
inline std::string GroundText(int columns, int rows, float spacing) {
    std::ostringstream text;
    text << "xof 0303txt 0032\nMesh Ground {\n" << (columns + 1) * (rows + 1) << ";\n";
    for (int z = 0; z <= rows; ++z) {
        for (int x = 0; x <= columns; ++x) {
            float height = 3.0f * std::sin(x * 0.21f) * std::cos(z * 0.17f);
            text << x * spacing << ";" << height << ";" << z * spacing << ";,\n";
        }
    }
    text << ";\n" << columns * rows * 2 << ";\n";
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) {
            // With two columns the first quad has a = 0, b = 1, c = 3, d = 4 and gives the
            // triangles 0,3,4 and 0,4,1, which share the diagonal from a to d.
            int a = z * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            text << "3;" << a << "," << c << "," << d << ";,\n3;" << a << "," << d << "," << b << ";,\n";
        }
    }
    text << ";\n}\n";
    return text.str();
}
