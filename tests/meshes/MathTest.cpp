/*
 * Checks the D3DX math functions against values worked out by hand and against each other.
 * Rotations are compared as matrices, even when they come from quaternions, because q and -q stand
 * for the same rotation. Small helpers turn axes and quaternions into matrices and compare with a
 * tolerance. Many expectations dereference the result of a call directly, which works because
 * these functions return their output pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/D3DXMath.h"

namespace {

constexpr float kHalfPi = D3DX_PI / 2;

// The tolerance is absolute and applies to each component, so callers with coordinates in the tens
// pass a larger one.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "at " << r << "," << c;
}

// Lets a matrix be built inside a table entry, since the D3DX functions fill an output argument
// instead of returning a value.
D3DXMATRIX Make(const std::function<D3DXMATRIX*(D3DXMATRIX*)>& build) {
    D3DXMATRIX m;
    build(&m);
    return m;
}

D3DXMATRIX FromQuaternion(const D3DXQUATERNION& q) {
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &q);
    return m;
}

// The axis need not have unit length; callers pass ones such as (1, 2, 3).
D3DXQUATERNION AxisQuaternion(D3DXVECTOR3 axis, float angle) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, angle);
    return q;
}

// Row vectors and a left-handed frame: these are the answers D3DX gives.
TEST(D3DXMath, TransformsFollowD3DXConventions) {
    const D3DXVECTOR3 axisY(0, 1, 0);
    const D3DXVECTOR3 slanted(1, 1, 0);
    struct Case {
        const char* name;
        D3DXMATRIX matrix;
        D3DXVECTOR3 point;
        // A point is transformed with w = 1 and takes the translation; a normal leaves it out.
        D3DXVECTOR3 asPoint;
        D3DXVECTOR3 asNormal;
    };
    const Case cases[] = {
        {"rotation X takes Y to Z", Make([](D3DXMATRIX* m) { return D3DXMatrixRotationX(m, kHalfPi); }), {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
        {"rotation Y takes X to -Z", Make([](D3DXMATRIX* m) { return D3DXMatrixRotationY(m, kHalfPi); }), {1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"rotation Z takes X to Y", Make([](D3DXMATRIX* m) { return D3DXMatrixRotationZ(m, kHalfPi); }), {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"axis Y as rotation Y", Make([&](D3DXMATRIX* m) { return D3DXMatrixRotationAxis(m, &axisY, kHalfPi); }), {1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"unnormalised axis", Make([&](D3DXMATRIX* m) { return D3DXMatrixRotationAxis(m, &slanted, D3DX_PI); }), {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"quaternion about Y", FromQuaternion(AxisQuaternion({0, 1, 0}, kHalfPi)), {1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"translation moves points only", Make([](D3DXMATRIX* m) { return D3DXMatrixTranslation(m, 1, 2, 3); }), {1, 1, 1}, {2, 3, 4}, {1, 1, 1}},
        {"scaling", Make([](D3DXMATRIX* m) { return D3DXMatrixScaling(m, 2, 3, 4); }), {1, 1, 1}, {2, 3, 4}, {2, 3, 4}},
        {"translate then rotate", Make([](D3DXMATRIX* m) {
             // The origin moves to (1, 0, 0) and then turns to (0, 0, -1). Rotating first would
             // leave it at (1, 0, 0).
             D3DXMATRIX t, r;
             D3DXMatrixTranslation(&t, 1, 0, 0);
             D3DXMatrixRotationY(&r, kHalfPi);
             return D3DXMatrixMultiply(m, &t, &r);
         }), {0, 0, 0}, {0, 0, -1}, {0, 0, 0}},
        {"yaw pitch roll is roll, pitch, then yaw", Make([](D3DXMATRIX* m) { return D3DXMatrixRotationYawPitchRoll(m, kHalfPi, kHalfPi, 0); }),
         {0, 1, 0}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXVECTOR3 out;
        ExpectNear(*D3DXVec3TransformCoord(&out, &c.point, &c.matrix), c.asPoint);
        ExpectNear(*D3DXVec3TransformNormal(&out, &c.point, &c.matrix), c.asNormal);
    }
}

// Turns by angles that are no multiple of a quarter turn, so that every sine term shows its sign.
// The rows are where the X, Y and Z axes go (the right-hand rule about the axis, as D3DX turns).
TEST(D3DXMath, RotationsAboutAnyAxisMatchKnownValues) {
    // Also the sine of 60 degrees; the plain 0.5 entries are the sine of 30 and the cosine of 60.
    constexpr float kCos30 = 0.8660254f;
    constexpr float kHalfRoot2 = 0.70710678f;
    // The sine of 60 degrees times 1 / sqrt(2), the share of each axis in a diagonal such as (1,
    // 1, 0). The entry 0.75 beside it is 0.5 + 0.5 * 0.5: the cosine plus (1 - cosine) times the
    // squared axis component.
    constexpr float kRoot6By4 = 0.61237244f;
    using Single = D3DXMATRIX* (*)(D3DXMATRIX*, float);
    struct Case {
        const char* name;
        D3DXVECTOR3 axis;
        float angle;
        Single single;  // the call of its own for a main axis, or null
        D3DXMATRIX expected;
    };
    // Some axes are longer than 1, such as (-2, 0, 0) and (3, 3, 3), so a function that forgets to
    // normalise fails. Reversing the axis or the angle swaps the signs of the sine terms.
    const Case cases[] = {
        {"X by 30 degrees", {1, 0, 0}, D3DX_PI / 6, D3DXMatrixRotationX,
         D3DXMATRIX(1, 0, 0, 0, 0, kCos30, 0.5f, 0, 0, -0.5f, kCos30, 0, 0, 0, 0, 1)},
        {"Z by 60 degrees", {0, 0, 1}, D3DX_PI / 3, D3DXMatrixRotationZ,
         D3DXMATRIX(0.5f, kCos30, 0, 0, -kCos30, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"Y by -45 degrees", {0, 1, 0}, -D3DX_PI / 4, D3DXMatrixRotationY,
         D3DXMATRIX(kHalfRoot2, 0, kHalfRoot2, 0, 0, 1, 0, 0, -kHalfRoot2, 0, kHalfRoot2, 0, 0, 0, 0, 1)},
        {"-X by 30 degrees turns back", {-2, 0, 0}, D3DX_PI / 6, nullptr,
         D3DXMATRIX(1, 0, 0, 0, 0, kCos30, -0.5f, 0, 0, 0.5f, kCos30, 0, 0, 0, 0, 1)},
        // A third of a turn about the diagonal passes X to Y, Y to Z and Z to X.
        {"diagonal by 120 degrees", {1, 1, 1}, 2 * D3DX_PI / 3, nullptr,
         D3DXMATRIX(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
        {"diagonal by -120 degrees", {3, 3, 3}, -2 * D3DX_PI / 3, nullptr,
         D3DXMATRIX(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1)},
        {"between X and Y by 60 degrees", {1, 1, 0}, D3DX_PI / 3, nullptr,
         D3DXMATRIX(0.75f, 0.25f, -kRoot6By4, 0, 0.25f, 0.75f, kRoot6By4, 0, kRoot6By4, -kRoot6By4, 0.5f, 0, 0, 0, 0, 1)},
        {"between Y and -Z by 60 degrees", {0, 1, -1}, D3DX_PI / 3, nullptr,
         D3DXMATRIX(0.5f, -kRoot6By4, -kRoot6By4, 0, kRoot6By4, 0.75f, -0.25f, 0, kRoot6By4, -0.25f, 0.75f, 0, 0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX m;
        // The axis matrix, the quaternion and, for a main axis, the function of its own must all
        // give the same matrix, so a sign error in one of them cannot hide.
        ExpectNear(*D3DXMatrixRotationAxis(&m, &c.axis, c.angle), c.expected);
        ExpectNear(FromQuaternion(AxisQuaternion(c.axis, c.angle)), c.expected);
        if (c.single != nullptr) ExpectNear(*c.single(&m, c.angle), c.expected);
    }
}

TEST(D3DXMath, LookAtPutsTheEyeAtTheOriginLookingAlongZ) {
    D3DXVECTOR3 eye(0, 30, -20), at(5, 0, 0), up(0, 1, 0), out;
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ExpectNear(*D3DXVec3TransformCoord(&out, &eye, &view), {0, 0, 0}, 1e-4f);
    D3DXVECTOR3 toTarget = at - eye;
    // The target must land on the +Z axis at its true distance, the length of (5, -30, 20) or
    // about 36.4, since a view matrix does not scale.
    ExpectNear(*D3DXVec3TransformCoord(&out, &at, &view), {0, 0, D3DXVec3Length(&toTarget)}, 1e-4f);
    // Above the eye stays above: the view's up keeps a positive Y.
    D3DXVECTOR3 above = eye + D3DXVECTOR3(0, 1, 0);
    EXPECT_GT(D3DXVec3TransformCoord(&out, &above, &view)->y, 0.0f);
}

TEST(D3DXMath, YawPitchRollQuaternionMatchesTheMatrix) {
    for (const D3DXVECTOR3& angles : {D3DXVECTOR3(0.3f, -0.7f, 1.1f), D3DXVECTOR3(3.0f, 0.2f, -2.5f), D3DXVECTOR3(0, 0, 0)}) {
        D3DXQUATERNION q;
        // The vectors only carry three angles: x is yaw, y is pitch and z is roll.
        D3DXQuaternionRotationYawPitchRoll(&q, angles.x, angles.y, angles.z);
        D3DXMATRIX m;
        D3DXMatrixRotationYawPitchRoll(&m, angles.x, angles.y, angles.z);
        ExpectNear(FromQuaternion(q), m);
    }
    D3DXVECTOR3 a(0, 0, 0), b(2, 4, -6), out;
    ExpectNear(*D3DXVec3Lerp(&out, &a, &b, 0.25f), {0.5f, 1, -1.5f});
    D3DXVECTOR4 w;
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    // The input has no w and counts as a point, so w comes out as 1 and z as -6 + 3 = -3.
    D3DXVec3Transform(&w, &b, &t);
    EXPECT_FLOAT_EQ(w.w, 1.0f);
    EXPECT_FLOAT_EQ(w.z, -3.0f);
}

TEST(D3DXMath, InverseUndoesAndSingularFails) {
    D3DXMATRIX r, s, t;
    D3DXVECTOR3 axis(0.3f, -1, 0.5f);
    D3DXMatrixRotationAxis(&r, &axis, 0.7f);
    D3DXMatrixScaling(&s, 2, 0.5f, 3);
    D3DXMatrixTranslation(&t, 4, -5, 6);
    // Scales first, then rotates, then translates. The uneven scale means that the transpose of
    // the rotation part would not do as its inverse.
    D3DXMATRIX placed = s * r * t, inverse, identity;
    D3DXMatrixIdentity(&identity);
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &placed), nullptr);
    // Both orders are checked, because matrix multiplication depends on order.
    ExpectNear(placed * inverse, identity);
    ExpectNear(inverse * placed, identity);

    D3DXMATRIX flat, untouched = identity;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    // Starts at -1, so the 0 expected below shows that the determinant is written even when the
    // inverse fails.
    float determinant = -1;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &determinant, &flat), nullptr);
    EXPECT_EQ(determinant, 0.0f);
    // An exact comparison: on failure the output matrix must not be touched at all.
    EXPECT_EQ(untouched, identity);
}

TEST(D3DXMath, QuaternionsAgreeWithMatrices) {
    D3DXQUATERNION a = AxisQuaternion({1, 2, 3}, 0.9f), b = AxisQuaternion({-1, 0.5f, 0}, 2.1f), product;
    // Quaternion a * b, like matrix a * b, applies a first.
    D3DXQuaternionMultiply(&product, &a, &b);
    ExpectNear(FromQuaternion(product), FromQuaternion(a) * FromQuaternion(b));
    ExpectNear(FromQuaternion(a * b), FromQuaternion(a) * FromQuaternion(b));

    // Half a turn has w = 0 and angles of +-3 come close to it, so dividing by w would break down.
    // With the axes Z, X and Y, a different component is the largest each time.
    for (const D3DXQUATERNION& q : {a, b, AxisQuaternion({0, 0, 1}, D3DX_PI), AxisQuaternion({1, 0, 0}, 3.0f),
                                    AxisQuaternion({0, 1, 0}, -3.0f)}) {
        D3DXQUATERNION back;
        D3DXMATRIX m = FromQuaternion(q);
        D3DXQuaternionRotationMatrix(&back, &m);
        ExpectNear(FromQuaternion(back), m);
    }

    D3DXQUATERNION identity, quarter = AxisQuaternion({0, 1, 0}, kHalfPi), half;
    D3DXQuaternionIdentity(&identity);
    D3DXQuaternionSlerp(&half, &identity, &quarter, 0.5f);
    // Halfway to a quarter turn is 45 degrees.
    ExpectNear(FromQuaternion(half), Make([](D3DXMATRIX* m) { return D3DXMatrixRotationY(m, kHalfPi / 2); }));
    // The same rotation written with the opposite sign is still reached the short way.
    D3DXQUATERNION flipped(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
    D3DXQuaternionSlerp(&half, &identity, &flipped, 0.5f);
    ExpectNear(FromQuaternion(half), Make([](D3DXMATRIX* m) { return D3DXMatrixRotationY(m, kHalfPi / 2); }));

    D3DXQUATERNION unnormalised(0, 3, 0, 4), normal;
    D3DXQuaternionNormalize(&normal, &unnormalised);
    // The length of (0, 3, 0, 4) is 5, giving 3 / 5 and 4 / 5.
    EXPECT_FLOAT_EQ(normal.y, 0.6f);
    EXPECT_FLOAT_EQ(normal.w, 0.8f);
}

TEST(D3DXMath, DecomposeSplitsScaleRotationTranslation) {
    D3DXMATRIX s, r, t;
    D3DXMatrixScaling(&s, 2, 3, 0.5f);
    D3DXMatrixRotationYawPitchRoll(&r, 0.4f, -1.1f, 2.0f);
    D3DXMatrixTranslation(&t, 7, 8, -9);
    // The scale must come first for the split to work: each of the first three rows is then a
    // rotated axis times its scale, so the row lengths give 2, 3 and 0.5.
    D3DXMATRIX m = s * r * t;
    D3DXVECTOR3 scale, translation;
    D3DXQUATERNION rotation;
    ASSERT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &m), S_OK);
    ExpectNear(scale, {2, 3, 0.5f});
    ExpectNear(translation, {7, 8, -9});
    ExpectNear(FromQuaternion(rotation), r);

    D3DXMATRIX flat;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    // A row of no length has no direction, so no rotation can be found and the call must fail.
    EXPECT_TRUE(FAILED(D3DXMatrixDecompose(&scale, &rotation, &translation, &flat)));
}

TEST(D3DXMath, VectorsAndProjection) {
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), out, zero;
    ExpectNear(*D3DXVec3Cross(&out, &x, &y), {0, 0, 1});
    D3DXVECTOR3 v(3, 0, 4);
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&v, &v), 25.0f);
    ExpectNear(*D3DXVec3Normalize(&out, &v), {0.6f, 0, 0.8f});
    // A vector of no length comes back as zero, not as the NaN that dividing by its length would
    // give.
    ExpectNear(*D3DXVec3Normalize(&out, &zero), {0, 0, 0});

    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 16.0f / 9.0f, 0.1f, 3000.0f);
    // Depth runs 0 at the near plane to 1 at the far plane; the top of the view is at y = 1.
    D3DXVECTOR3 nearCentre(0, 0, 0.1f), farCentre(0, 0, 3000), top(0, std::tan(D3DX_PI / 6) * 10, 10);
    EXPECT_NEAR(D3DXVec3TransformCoord(&out, &nearCentre, &projection)->z, 0.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3TransformCoord(&out, &farCentre, &projection)->z, 1.0f, 1e-5f);
    EXPECT_NEAR(D3DXVec3TransformCoord(&out, &top, &projection)->y, 1.0f, 1e-5f);
}

}  // namespace
