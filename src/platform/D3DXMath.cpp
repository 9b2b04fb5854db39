/*
 * Computes the vector, matrix, quaternion and colour results declared in D3DXMath.h. Functions
 * with an out pointer fill it and normally return it, so one call can feed the next, and results
 * are built from the inputs before out is written, which allows in-place use. Matrix products run
 * through D3DXMATRIX's operator* and quaternion products through D3DXQuaternionMultiply, so each
 * order convention lives in one place. Trigonometry goes through PortableMath, while square roots
 * use std::sqrt. Nothing is kept between calls, and pointers are used without a null check, apart
 * from the determinant of D3DXMatrixInverse.
 */
#include "platform/D3DXMath.h"

#include <cmath>

#include "platform/PortableMath.h"

// The elements are members of the base struct, so they can't stand in the initialiser list; the
// base is zeroed first and then filled row by row.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : D3DMATRIX{} {
    _11 = m11; _12 = m12; _13 = m13; _14 = m14;
    _21 = m21; _22 = m22; _23 = m23; _24 = m24;
    _31 = m31; _32 = m32; _33 = m33; _34 = m34;
    _41 = m41; _42 = m42; _43 = m43; _44 = m44;
}

// Element (r, c) is row r of this matrix times column c of b. With row vectors, v * (A * B) equals
// (v * A) * B, which is why the left factor acts first.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& b) const {
    // A separate result keeps both inputs intact while they are still being read, so m = m * m
    // works.
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c] + m[r][3] * b.m[3][c];
        }
    }
    return out;
}

// Compares exactly, with no tolerance: a matrix that went through rounding can differ from the one
// it should equal, and a NaN element makes the result false.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (m[r][c] != b.m[r][c]) return false;
        }
    }
    return true;
}

D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
    D3DXQUATERNION out;
    D3DXQuaternionMultiply(&out, this, &q);
    return out;
}

// Unpacks alpha, red, green and blue from the high byte down and maps 0..255 onto 0..1. For
// example 0x80FF0000 gives a = 128 / 255, about 0.502, r = 1, and g = b = 0.
D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : r(((argb >> 16) & 0xFF) / 255.0f), g(((argb >> 8) & 0xFF) / 255.0f), b((argb & 0xFF) / 255.0f),
      a(((argb >> 24) & 0xFF) / 255.0f) {}

// Clamps before converting, so an overbright channel saturates at 255 instead of spilling into the
// neighbouring byte of the packed colour. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 =
// 128.
static unsigned ToByte(float v) {
    if (v <= 0.0f) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<unsigned>(v * 255.0f + 0.5f);
}

D3DXCOLOR::operator D3DCOLOR() const { return D3DCOLOR_ARGB(ToByte(a), ToByte(r), ToByte(g), ToByte(b)); }

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
// Leaves out the square root, which is enough for comparing distances as long as the other side is
// squared too.
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

// Cross of +X and +Y gives +Z. Swapping a and b flips the sign, which matters to
// D3DXMatrixLookAtLH and to the mirror test in D3DXMatrixDecompose.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    // All three components are worked out before out is written, since out may be a or b.
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    float length = D3DXVec3Length(v);
    // Guards the division for an exactly zero length; tiny vectors still get scaled up to unit
    // length.
    if (length == 0.0f) {
        *out = D3DXVECTOR3(0, 0, 0);
    } else {
        *out = *v / length;
    }
    return out;
}

// s = 0 gives a and s = 1 gives b. s isn't clamped, so values outside 0..1 carry on along the line
// past the end points.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // The point is taken as (x, y, z, 1), and that implied 1 is what brings in the translation
    // held in row four. No division by w happens here.
    D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                  v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    *out = r;
    return out;
}

// Transforms a point and divides by w, so it also serves projection matrices. For an affine matrix
// w stays 1 and the division changes nothing.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A point with w = 0 has no finite projection; dividing by 1 instead returns x, y and z
    // undivided rather than infinities.
    float w = r.w == 0.0f ? 1.0f : r.w;
    *out = D3DXVECTOR3(r.x / w, r.y / w, r.z / w);
    return out;
}

// Uses the upper 3x3 alone, so a direction turns and scales but isn't moved by the translation.
// The result isn't renormalised: under a scale of 2 a unit vector comes back with length 2.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// An exact test: a product that is off from identity by one rounding step returns false.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return *m == identity;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    *out = *a * *b;
    return out;
}

// Inverts by cofactors: inv receives the adjugate, the transposed cofactor matrix, and dividing it
// by the determinant gives the inverse. For scaling by 2, 4 and 5 the determinant is 40 and inv[0]
// is 4 * 5 * 1 = 20, so the first element becomes 20 / 40 = 0.5.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* mat) {
    // Views the matrix as 16 consecutive floats with index row * 4 + column, so a[5] is _22 and
    // a[12] is _41.
    const float* a = &mat->m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row, reusing the cofactors already found in the first column of inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Stored before the singular test, so the caller gets the 0 even when the function returns
    // null.
    if (determinant != nullptr) *determinant = det;
    // out is left untouched here, so a caller must check the return value before using it. Only an
    // exact zero is rejected; a nearly singular matrix still yields very large elements.
    if (det == 0.0f) return nullptr;
    float* o = &out->m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // Works in a temporary because an in-place transpose would overwrite elements that are still
    // to be read.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    // Resets out first, since just the three translation elements are set below. They sit in row
    // four because vectors are rows.
    D3DXMatrixIdentity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
    return out;
}

// The angle is in radians. A quarter turn takes +Y to +Z: row two becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float a) {
    float c = PortableMath::Cos(a), s = PortableMath::Sin(a);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +Z to +X, so the minus sign sits in row one here, unlike in the X and Z
// rotations.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float a) {
    float c = PortableMath::Cos(a), s = PortableMath::Sin(a);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +X to +Y: row one becomes (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float a) {
    float c = PortableMath::Cos(a), s = PortableMath::Sin(a);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Builds the rotation from the unit axis v as c * I + t * (v outer v) plus the sine terms. With
// the axis (0, 0, 1) it reduces to the matrix of D3DXMatrixRotationZ. The axis may have any length
// but zero, because a zero axis leaves just the cosine on the diagonal.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    float c = PortableMath::Cos(angle), s = PortableMath::Sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                      t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                      t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, 0, 0, 0, 1);
    return out;
}

// Needs a unit quaternion, as no length is divided out. For (0, 0, 0.7071, 0.7071) the first row
// is (1 - 2 * 0.5, 2 * 0.5, 0) = (0, 1, 0), a quarter turn about Z.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    // Roll about Z first, then pitch about X, then yaw about Y.
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

// Puts view z into w through the 1 in row three, so the later divide shrinks distant things. Depth
// runs from 0 to 1: at z = zn the two terms cancel, and at z = zf the result is zf / zf = 1. zn
// and zf must differ and aspect must not be zero.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf) {
    // A field of view of 90 degrees gives 1 / tan(45) = 1; with an aspect of 4:3, xScale is then
    // 0.75.
    float yScale = 1.0f / PortableMath::Tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
    return out;
}

// Builds the camera's axes in world space and writes them as columns, which is the inverse of the
// camera's rotation. The last row moves eye to the origin, measured along those axes. eye and at
// must differ and up must not be parallel to the view direction, or an axis collapses to zero.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    D3DXVECTOR3 zaxis = *at - *eye;
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVECTOR3 xaxis;
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVECTOR3 yaxis;
    // Needs no normalising, because zaxis and xaxis are already unit length and perpendicular.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

// Reads the upper rows as the rotated axes times their scale, so row lengths give the scale and
// the divided rows the rotation. The rows are taken to be perpendicular; shear is neither removed
// nor reported.
HRESULT D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                            const D3DXMATRIX* m) {
    D3DXVECTOR3 axes[3] = {{m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
    D3DXVECTOR3 s(D3DXVec3Length(&axes[0]), D3DXVec3Length(&axes[1]), D3DXVec3Length(&axes[2]));
    // Returns before any output is written, and keeps zero out of the divisions below.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return E_FAIL;
    // A mirrored basis keeps its handedness in the scale, so the rest is a pure rotation.
    D3DXVECTOR3 cross;
    D3DXVec3Cross(&cross, &axes[0], &axes[1]);
    // The flip is put on x whichever axis was mirrored. For a matrix mirrored in y, diag(1, -1,
    // 1), the scale becomes (-1, 1, 1) and the remaining rotation diag(-1, -1, 1), half a turn
    // about Z, and their product is the same matrix.
    if (D3DXVec3Dot(&cross, &axes[2]) < 0.0f) s.x = -s.x;
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    // Taken after the sign change, so dividing row 0 by a negative length turns a mirrored basis
    // back into a proper rotation.
    const float lengths[3] = {s.x, s.y, s.z};
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] = axes[row].x / lengths[row];
        r.m[row][1] = axes[row].y / lengths[row];
        r.m[row][2] = axes[row].z / lengths[row];
    }
    *scale = s;
    D3DXQuaternionRotationMatrix(rotation, &r);
    *translation = D3DXVECTOR3(m->_41, m->_42, m->_43);
    return S_OK;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    // D3DX's product a * b rotates by a, then by b: the Hamilton product b a.
    D3DXQUATERNION r(b->w * a->x + b->x * a->w + b->y * a->z - b->z * a->y,
                     b->w * a->y - b->x * a->z + b->y * a->w + b->z * a->x,
                     b->w * a->z + b->x * a->y - b->y * a->x + b->z * a->w,
                     b->w * a->w - b->x * a->x - b->y * a->y - b->z * a->z);
    *out = r;
    return out;
}

// A zero quaternion stays all zero and does not become the identity.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    float length = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    if (length == 0.0f) {
        *out = D3DXQUATERNION(0, 0, 0, 0);
    } else {
        *out = D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length);
    }
    return out;
}

// Uses half the angle, since a quaternion acts twice in a rotation. A quarter turn about Z gives
// (0, 0, 0.7071, 0.7071).
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    float s = PortableMath::Sin(angle / 2.0f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, PortableMath::Cos(angle / 2.0f));
    return out;
}

// Inverse of D3DXMatrixRotationQuaternion for a pure rotation; scale has to be divided out first,
// as D3DXMatrixDecompose does. The branches pick a component that is well away from zero, and s is
// four times that component, so the divisions stay accurate.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    // Here trace + 1 equals 4w². A quarter turn about Z has trace 1, so s = 2.828, z = 2 / 2.828 =
    // 0.7071 and w = 0.7071.
    if (trace > 0.0f) {
        float s = 2.0f * std::sqrt(trace + 1.0f);
        q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
    } else if (m->_11 > m->_22 && m->_11 > m->_33) {
        // Half turns end up in these branches because w is near zero. For diag(1, -1, -1) s = 2 *
        // sqrt(4) = 4, which gives x = 1 and the rest 0.
        float s = 2.0f * std::sqrt(1.0f + m->_11 - m->_22 - m->_33);
        q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 > m->_33) {
        float s = 2.0f * std::sqrt(1.0f + m->_22 - m->_11 - m->_33);
        q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        float s = 2.0f * std::sqrt(1.0f + m->_33 - m->_11 - m->_22);
        q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
    }
    *out = q;
    return out;
}

// Goes through the matrix so both forms share one rotation order. The overall sign is the one the
// matrix conversion picks; q and -q are the same rotation.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return D3DXQuaternionRotationMatrix(out, &m);
}

// Turns from a to b at constant speed as t goes from 0 to 1. Both inputs should be unit
// quaternions, since their dot product is used as the cosine of the angle between them.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
    float dot = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    float sign = 1.0f;
    if (dot < 0.0f) {
        dot = -dot;
        sign = -1.0f;  // the shorter way round
    }
    // Plain linear weights, kept when the two are almost equal. There sinTheta would be close to
    // zero, and rounding could push dot above 1, outside the range of the arc cosine.
    float wa = 1.0f - t;
    float wb = t;
    if (dot < 0.9999f) {
        // dot is not negative by now, so theta is at most a quarter circle. For dot = 0 and t =
        // 0.5 both weights are sin(45) / sin(90) = 0.7071.
        float theta = PortableMath::Acos(dot);
        float sinTheta = PortableMath::Sin(theta);
        wa = PortableMath::Sin((1.0f - t) * theta) / sinTheta;
        wb = PortableMath::Sin(t * theta) / sinTheta;
    }
    // Negating b's weight is the same as using -b, the same rotation on the nearer side.
    wb *= sign;
    *out = D3DXQUATERNION(wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z, wa * a->w + wb * b->w);
    return out;
}
