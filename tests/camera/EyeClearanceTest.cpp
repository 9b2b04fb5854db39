/*
 * Runs the follow camera against real obstacle meshes and checks that the eye keeps out of them
 * while the target stays in the picture. The fixture adds an object manager, a stage and the
 * scenery blocker to the basic camera setup; Place turns a Box into an obstacle, and
 * DistanceOutside measures the same Box independently of the mesh. Each case then runs several
 * frames of UpdateKeys and UpdateFollow, because a pose that is right once may still slip when
 * pullIn relaxes.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "CameraFixture.h"
#include "TestMeshes.h"
#include "app/ZeroFilled.h"
#include "items/UnMoveObstacle.h"
#include "stage/SceneryBlocker.h"

namespace camera_test {
namespace {

// A closed box from (-1, 0, -1) to (1, 1, 1), scaled and placed as each case says.
struct Box {
    D3DXVECTOR3 center;  // middle of its floor
    // Only x and z are halves. The mesh runs from 0 to 1 in y, so y is the full height above the
    // floor.
    D3DXVECTOR3 half;    // half width, height, half depth
};

// How far the point lies outside the box (0 inside).
float DistanceOutside(const D3DXVECTOR3& p, const Box& b) {
    // Negative between the two faces, where it counts as 0. For a box at z -4 with half depth 0.5,
    // a point at z -3 is 0.5 outside on that axis.
    float dx = std::max(std::fabs(p.x - b.center.x) - b.half.x, 0.0f);
    // The floor is at center.y, so bottom and top are tested separately; at most one of the two
    // differences is positive.
    float dy = std::max({b.center.y - p.y, p.y - (b.center.y + b.half.y), 0.0f});
    float dz = std::max(std::fabs(p.z - b.center.z) - b.half.z, 0.0f);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class EyeClearance : public CameraTest {
protected:
    void SetUp() override {
        // Has to come first: it creates the camera that the lines below configure.
        CameraTest::SetUp();
        GameContext::Instance().objects = new ObjectManager();
        GameContext::Instance().stage = new Stage();
        // The near plane's reach is worked out from the projection, so it has to be set before any
        // clearance is asked for.
        D3DXMatrixPerspectiveFovLH(&camera->projection, D3DX_PI / 3.0f, 1280.0f / 720.0f, 0.1f, 3000.0f);
        camera->SetSightBlocker(&SceneryBlocker::Instance());
    }
    void TearDown() override {
        // Unhooked first, so that the camera has no blocker while the objects and the stage are
        // being deleted.
        camera->SetSightBlocker(nullptr);
        delete GameContext::Instance().objects;
        delete GameContext::Instance().stage;
        GameContext::Instance().objects = nullptr;
        GameContext::Instance().stage = nullptr;
        CameraTest::TearDown();
    }
    void Place(const Box& box) {
        // Static, so the mesh file is written once and shared by all the boxes; their sizes come
        // from the scale alone.
        static const std::string mesh = player_test::WriteScratch("unit_box.x", player_test::BoxMesh(1, 1));
        D3DXMATRIX scale;
        D3DXMatrixScaling(&scale, box.half.x, box.half.y, box.half.z);
        D3DXMATRIX move;
        D3DXMatrixTranslation(&move, box.center.x, box.center.y, box.center.z);
        // Scale first, then move. The other way round the offset would be scaled too, and a wall
        // at z -4 with half depth 0.5 would land at -2.
        D3DXMATRIX placement = scale * move;
        UnMoveObstacle* obstacle = CreateZeroFilled<UnMoveObstacle>();
        obstacle->Place(&placement, mesh, 0x80400001);
        // The house's sphere is its unscaled mesh's; a long box needs a sphere that holds it.
        obstacle->radius = D3DXVec3Length(&box.half) * 2;
        GameContext::Instance().objects->Add(obstacle);
    }
};

TEST_F(EyeClearance, TheEyeNeverEndsInsideAnObstacleAndStillLooksAtTheTarget) {
    const D3DXVECTOR3 boy(0, 6.5f, 0);
    const struct {
        const char* name;
        std::vector<Box> boxes;
        float yaw;
        float pitch;
    } cases[] = {
        {"a wall right behind him", {{{0, 0, -4}, {30, 40, 0.5f}}}, 0, -20},
        {"a wall further back", {{{0, 0, -18}, {30, 40, 1}}}, 0, -30},
        {"a wall met at a slant", {{{-6, 0, -10}, {0.5f, 40, 30}}}, 30, -20},
        {"a shelter's roof above and behind", {{{0, 17, -8}, {15, 1, 12}}}, 0, 15},
        {"a beam at the height of the eye", {{{0, 9, -14}, {15, 0.4f, 0.4f}}}, 0, -30},
        {"a corner behind him", {{{0, 0, -9}, {20, 40, 0.5f}}, {{-7, 0, 0}, {0.5f, 40, 20}}}, 45, -20},
        {"a low ceiling over a passage", {{{0, 10, -15}, {10, 3, 15}}}, 0, -45},
        {"a house beside the line", {{{-4, 0, -20}, {3, 30, 3}}}, 10, -20},
        {"boxes on every side", {{{0, 0, -12}, {20, 40, 0.5f}}, {{-9, 0, 0}, {0.5f, 40, 20}}, {{9, 0, 0}, {0.5f, 40, 20}}, {{0, 16, 0}, {20, 0.5f, 20}}},
         200, 15},
        {"a post in the way", {{{1, 0, -12}, {0.6f, 30, 0.6f}}}, 0, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's boxes, which would otherwise still block the view.
        GameContext::Instance().objects->ClearAll();
        for (const Box& box : c.boxes) Place(box);
        camera->yaw = c.yaw;
        camera->pitch = c.pitch;
        camera->pullIn = 0;
        // The first frame jumps in; the next ones must hold.
        for (int frame = 0; frame < 3; ++frame) {
            // Takes up to one unit off pullIn, so UpdateFollow has to find the obstacle again in
            // every frame to hold the eye in place.
            camera->UpdateKeys();
            camera->UpdateFollow(&boy);
            for (const Box& box : c.boxes) {
                // Being outside is not enough: with less room than this, a corner of the near
                // plane could cut into the box.
                EXPECT_GE(DistanceOutside(camera->Position(), box), camera->NearPlaneReach())
                    << "eye " << ToString(camera->Position());
            }
            D3DXVECTOR3 seen = InView(boy);
            EXPECT_GT(seen.z, 1.0f) << "the boy is ahead of the eye";
            // With a 60 degree field of view the picture ends at tan 30, about 0.577, above and
            // below the axis. Times 1280/720 that makes about 1.026 to each side, the bound of the
            // next check.
            EXPECT_LT(std::fabs(seen.y / seen.z), 0.58f) << "and inside the picture's height";
            EXPECT_LT(std::fabs(seen.x / seen.z), 1.03f) << "and its width";
        }
    }
}

// The near face of the wall is at z -59, well behind the full orbit, so pullIn has to stay exactly
// 0 and not merely small.
TEST_F(EyeClearance, AnObstacleFarBehindTheEyeDoesNotMoveIt) {
    Place({{0, 0, -60}, {30, 40, 1}});
    const D3DXVECTOR3 boy(0, 6.5f, 0);
    camera->yaw = 0;
    camera->pitch = -20;
    camera->UpdateFollow(&boy);
    EXPECT_EQ(camera->pullIn, 0);
}

}  // namespace
}  // namespace camera_test
