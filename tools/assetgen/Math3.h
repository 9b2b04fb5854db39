/*
 * Supplies the arithmetic with which models are placed and turned: vectors, unit quaternions for
 * rotation, and 4 x 4 matrices that start as the identity. Rotations usually go from an axis and
 * angle through a quaternion to a matrix, which then carries positions with Point and directions
 * with Direction. Products of quaternions and of matrices both read left to right in the order
 * they are applied.
 */
#pragma once
// Small vector and matrix types for building models. Matrices follow the game's convention:
// row vectors, the fourth row is the translation, A * B applies A first.
#include <cmath>

#include "platform/PortableMath.h"

constexpr float kPi = 3.14159265358979f;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Cross of the X and Y axes is the Z axis; the winding of faces and the frames built from cross
// products rest on this sign.
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A vector too short to have a direction becomes straight up instead of dividing by zero, so
// callers get a unit vector even for an empty sum.
inline Vec3 Normalize(Vec3 a) {
    float l = Length(a);
    return l > 1e-12f ? a * (1.0f / l) : Vec3{0, 1, 0};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

// Rotation by angle radians about axis, with the same handedness as D3DXQuaternionRotationAxis.
inline Quat AxisAngle(Vec3 axis, float angle) {
    Vec3 a = Normalize(axis);
    float s = PortableMath::Sin(angle * 0.5f);
    return {a.x * s, a.y * s, a.z * s, PortableMath::Cos(angle * 0.5f)};
}

// a then b (row-vector order, as D3DXQuaternionMultiply(a, b)).
inline Quat operator*(Quat a, Quat b) {
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y,
            b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w,
            b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

struct Mat4 {
    // Starting from the identity lets the factories below set only the elements they change.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Translation(Vec3 t) {
        Mat4 r;
        r.m[3][0] = t.x;
        r.m[3][1] = t.y;
        r.m[3][2] = t.z;
        return r;
    }
    static Mat4 Scaling(Vec3 s) {
        Mat4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
    // Expects a unit quaternion. Each row is the image of one axis: a quarter turn about Y has y =
    // w = 0.7071, so the first row becomes (0, 0, -1) and X turns to -Z.
    static Mat4 Rotation(Quat q) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.m[0][0] = 1 - 2 * (yy + zz);
        r.m[0][1] = 2 * (xy + wz);
        r.m[0][2] = 2 * (xz - wy);
        r.m[1][0] = 2 * (xy - wz);
        r.m[1][1] = 1 - 2 * (xx + zz);
        r.m[1][2] = 2 * (yz + wx);
        r.m[2][0] = 2 * (xz + wy);
        r.m[2][1] = 2 * (yz - wx);
        r.m[2][2] = 1 - 2 * (xx + yy);
        return r;
    }
    static Mat4 RotationAxis(Vec3 axis, float angle) { return Rotation(AxisAngle(axis, angle)); }
    // Local frame whose Y axis is along up; X and Z complete it.
    static Mat4 Basis(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis, Vec3 origin) {
        // A point (x, y, z) maps to origin + x * xAxis + y * yAxis + z * zAxis. The axes are
        // stored as given, so unit length and right angles are up to the caller.
        Mat4 r;
        const Vec3 rows[4] = {xAxis, yAxis, zAxis, origin};
        for (int i = 0; i < 4; ++i) {
            r.m[i][0] = rows[i].x;
            r.m[i][1] = rows[i].y;
            r.m[i][2] = rows[i].z;
        }
        return r;
    }

    Vec3 Point(Vec3 p) const {
        return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
    }
    // Leaves out the translation row, since moving an object does not change where its normals
    // point.
    Vec3 Direction(Vec3 d) const {
        return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0],
                d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
                d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
    }
    Vec3 Row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Inverse of a rigid transform (rotation and translation only).
inline Mat4 RigidInverse(const Mat4& a) {
    // The transpose undoes the rotation only when the rows are perpendicular unit vectors, so a
    // scaled matrix gives a wrong result. The translation is negated and turned by that transpose,
    // which must therefore be filled in first.
    Mat4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[j][i];
        }
    }
    Vec3 t = a.Row(3);
    for (int j = 0; j < 3; ++j) {
        r.m[3][j] = -(t.x * r.m[0][j] + t.y * r.m[1][j] + t.z * r.m[2][j]);
    }
    return r;
}

inline float Smoothstep(float a, float b, float x) {
    float t = (x - a) / (b - a);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}
inline float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
