/*
 * Checks that the sight blocker finds the closest obstacle along a ray and that the follow camera
 * stops short of it. The fixture puts an object manager and a stage into the shared GameContext,
 * and the tests fill that manager with flat walls whose ray test is plain arithmetic. One test
 * queries the blocker directly, the other goes through the camera, which must be given the blocker
 * before it is updated.
 */
#include <cmath>

#include "CameraFixture.h"
#include "app/ZeroFilled.h"
#include "stage/SceneryBlocker.h"
#include "world/CharacterBase.h"
#include "world/ObstacleBase.h"

namespace camera_test {
namespace {

// A flat wall across the world at z = wallZ, as an obstacle or (to be ignored) a character.
template <typename Base>
class Wall : public Base {
public:
    explicit Wall(float z) : wallZ(z) {}
    void Update() override {}
    void Draw() override {}
    bool RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* distance) override {
        // A ray parallel to the wall never meets it, and would divide by zero below.
        if (direction->z == 0) return false;
        // From z 0 along -1, a wall at -6 gives t = 6, while one at 5 gives -5 and is rejected as
        // behind. t is a true distance only for a unit direction.
        float t = (wallZ - origin->z) / direction->z;
        if (t < 0) return false;
        *distance = t;
        return true;
    }
    float wallZ;
};

class Scenery : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        GameContext::Instance().objects = new ObjectManager();
        GameContext::Instance().stage = new Stage();
    }
    void TearDown() override {
        delete GameContext::Instance().objects;
        delete GameContext::Instance().stage;
        // The context outlives each test, so it must not keep pointers to deleted objects.
        GameContext::Instance().objects = nullptr;
        GameContext::Instance().stage = nullptr;
        CameraTest::TearDown();
    }
    template <typename Base>
    void AddWall(float z) {
        GameContext::Instance().objects->Add(CreateZeroFilled<Wall<Base>>(z));
    }
};

TEST_F(Scenery, TheNearestObstacleBlocksAndOtherObjectsDoNot) {
    const struct {
        const char* name;
        std::vector<float> obstacles;
        std::vector<float> characters;
        bool hit;
        float distance;
    } cases[] = {
        {"nothing registered", {}, {}, false, 0},
        {"one obstacle", {-6}, {}, true, 6},
        {"the nearest of several, whatever their order", {-15, -4, -9}, {}, true, 4},
        {"characters are not scenery", {-12}, {-2}, true, 12},
        {"behind the ray", {5}, {}, false, 0},
    };
    const D3DXVECTOR3 origin(0, 0, 0);
    const D3DXVECTOR3 back(0, 0, -1);
    for (const auto& c : cases) {
        // Walls from the previous row would otherwise still block this one.
        GameContext::Instance().objects->ClearAll();
        for (float z : c.obstacles) AddWall<ObstacleBase>(z);
        for (float z : c.characters) AddWall<CharacterBase>(z);
        float distance = -1;
        D3DXVECTOR3 normal;
        EXPECT_EQ(SceneryBlocker::Instance().NearestHit(origin, back, &distance, &normal), c.hit) << c.name;
        // On a miss the distance goes unchecked, so the table's 0 there is only filler.
        if (c.hit) {
            EXPECT_FLOAT_EQ(distance, c.distance) << c.name;
        }
    }
}

TEST_F(Scenery, TheGameCameraPullsInFrontOfTheNearestObstacle) {
    camera->SetSightBlocker(&SceneryBlocker::Instance());
    // The farther wall is registered first, so taking the first hit instead of the nearest would
    // fail below.
    AddWall<ObstacleBase>(-20);
    AddWall<ObstacleBase>(-8);
    const D3DXVECTOR3 target(0, 0, 0);
    camera->UpdateFollow(&target);
    EXPECT_GT(camera->pullIn, 0);
    EXPECT_GT(camera->Position().z, -8) << "in front of the nearer wall";
    EXPECT_LT(camera->Position().z, -7) << "and not much further in";
}

}  // namespace
}  // namespace camera_test
