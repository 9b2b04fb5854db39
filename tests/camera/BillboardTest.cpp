/*
 * Checks the matrices that turn flat boards toward the camera, and the point placed a given
 * distance ahead of it. Each test poses the fixture's camera, calls a Velokit helper and compares
 * the result with known vectors; rows 0 to 2 of a matrix are its axes and row 3 its position. The
 * helpers take no camera argument, so the pose has to be finished, ApplyView included, before they
 * are called.
 */
#include <cmath>

#include "CameraFixture.h"
#include "velokit/Billboard.h"
#include "velokit/MatrixOps.h"

namespace camera_test {
namespace {

using Velokit::Row;

// Poses the camera at eye with the given angles, the way the editors do.
void Pose(Velokit::Camera& camera, const D3DXVECTOR3& eye, float yaw, float pitch) {
    // A positive pitch tilts the forward axis down, and a yaw of 90 turns it from +Z to +X.
    D3DXMatrixRotationYawPitchRoll(&camera.world, yaw * Velokit::kDegreesToRadians,
                                   pitch * Velokit::kDegreesToRadians, 0);
    // The rotation call fills the whole matrix, so the eye has to go in after it or row 3 would be
    // wiped.
    Velokit::SetRow(camera.world, 3, eye);
    // InView and the helpers depend on more than world, so the view has to be brought up to date
    // once world is complete.
    camera.ApplyView();
}

TEST_F(CameraTest, BillboardLiesInTheScreenPlaneWhateverThePitch) {
    for (float pitch : {0.0f, 30.0f, -60.0f}) {
        Pose(*camera, D3DXVECTOR3(3, 20, -40), 25, pitch);
        D3DXMATRIX board;
        const D3DXVECTOR3 at(1, 2, 3);
        Velokit::MakeBillboardMatrix(&board, at);
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        for (int row = 0; row < 3; ++row) {
            EXPECT_TRUE(Near(Row(board, row), Row(camera->world, row), 1e-4f)) << "row " << row;
        }
        EXPECT_TRUE(Near(Row(board, 3), at));
        // The board's corner (5, 5) appears up and to the right of its centre on screen.
        D3DXVECTOR3 corner(5, 5, 0);
        D3DXVec3TransformCoord(&corner, &corner, &board);
        // Subtracting the centre cancels the eye's position. What is left is the corner's offset
        // along the camera's axes, which equals the board's own (5, 5, 0) only if both sets of
        // axes agree.
        EXPECT_TRUE(Near(InView(corner) - InView(at), D3DXVECTOR3(5, 5, 0), 1e-3f));
    }
}

TEST_F(CameraTest, BillboardTurnedWhereItStandsKeepsItsPlace) {
    Pose(*camera, D3DXVECTOR3(3, 20, -40), 25, 10);
    D3DXMATRIX board;
    // The position argument below points into the matrix being written. If the helper cleared the
    // matrix before taking the position, the board would jump to the origin.
    D3DXMatrixTranslation(&board, 7, 8, 9);
    // A board that re-faces the camera every draw passes its own translation row.
    Velokit::MakeBillboardMatrix(&board, *reinterpret_cast<const D3DXVECTOR3*>(&board._41));
    EXPECT_TRUE(Near(Row(board, 3), D3DXVECTOR3(7, 8, 9)));
}

TEST_F(CameraTest, YAxisBillboardTurnsTheBoardToTheFlatView) {
    const struct {
        const char* name;
        float yaw;
        float pitch;
        // Expected forward axis of the board, (sin yaw, 0, cos yaw). Pitch drops out: yaw 45 with
        // pitch 30 still gives (0.70711, 0, 0.70711).
        D3DXVECTOR3 boardZ;
    } cases[] = {
        {"looking along +Z: no turn", 0, 0, {0, 0, 1}},
        {"looking along -Z: a half turn", 180, 0, {0, 0, -1}},
        {"looking along -Z, pitched", 180, 40, {0, 0, -1}},
        {"looking along +X", 90, -20, {1, 0, 0}},
        {"looking along -X", -90, 10, {-1, 0, 0}},
        {"diagonal", 45, 30, {0.70711f, 0, 0.70711f}},
    };
    for (const auto& c : cases) {
        Pose(*camera, D3DXVECTOR3(0, 30, -20), c.yaw, c.pitch);
        D3DXMATRIX board;
        Velokit::MakeYAxisBillboard(&board);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Row(board, 2), c.boardZ, 1e-3f));
        EXPECT_TRUE(Near(Row(board, 1), D3DXVECTOR3(0, 1, 0), 1e-3f)) << "stays upright";
        EXPECT_TRUE(Near(Row(board, 3), D3DXVECTOR3(0, 0, 0))) << "no translation";
    }
}

TEST_F(CameraTest, YAxisBillboardExactlyAlongZ) {
    const struct {
        const char* name;
        float zSign;
    } cases[] = {{"+Z: no turn", 1}, {"-Z: a half turn about Y", -1}};
    for (const auto& c : cases) {
        // Written out as literals so that the zeros are exact. A half turn computed from a float
        // angle leaves a tiny x part in the forward axis and would miss the case of looking
        // precisely along Z.
        camera->world = D3DXMATRIX(c.zSign, 0, 0, 0, 0, 1, 0, 0, 0, 0, c.zSign, 0, 0, 30, -20, 1);
        camera->ApplyView();
        D3DXMATRIX board;
        Velokit::MakeYAxisBillboard(&board);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Row(board, 0), D3DXVECTOR3(c.zSign, 0, 0), 1e-3f));
        EXPECT_TRUE(Near(Row(board, 1), D3DXVECTOR3(0, 1, 0), 1e-3f));
        EXPECT_TRUE(Near(Row(board, 2), D3DXVECTOR3(0, 0, c.zSign), 1e-3f));
    }
}

TEST_F(CameraTest, PointInFrontOfCameraIsMeasuredFlat) {
    for (float pitch : {0.0f, 30.0f, -45.0f}) {
        Pose(*camera, D3DXVECTOR3(0, 30, -20), 0, pitch);
        D3DXVECTOR3 point;
        Velokit::PointInFrontOfCamera(&point, 10);
        // The distance is measured along the heading, not the tilted view axis: z goes from -20 to
        // -10 and the height stays 30. Along the view axis, a pitch of 30 would drop the point by
        // 5.
        EXPECT_TRUE(Near(point, D3DXVECTOR3(0, 30, -10))) << "pitch " << pitch;
    }
    Pose(*camera, D3DXVECTOR3(5, 0, 5), -90, 20);
    D3DXVECTOR3 point;
    Velokit::PointInFrontOfCamera(&point, 4);
    // Yaw -90 heads along -X, so x goes from 5 to 1.
    EXPECT_TRUE(Near(point, D3DXVECTOR3(1, 0, 5)));
}

}  // namespace
}  // namespace camera_test
