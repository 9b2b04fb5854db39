/*
 * Places one box-shaped house in the world and checks what rays and moving spheres find there,
 * then checks which names and ids the factory turns into such houses. The expected distances all
 * follow from one placement: half-size 2 scaled by 3 gives faces 6 from the centre at x 100. Rays
 * are measured against this scaled box, while the house's radius stays that of the unscaled mesh,
 * and that difference decides some collision results. Houses are looked up through the shared
 * object manager.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StageWorkspace.h"
#include "app/ZeroFilled.h"
#include "items/UnMoveObstacle.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace {

const char* const kHouseMesh = "Resources/Mesh/House/House.x";
constexpr std::uint32_t kHouse = 0x80400001;

class ObstacleTest : public StageWorkspace {
protected:
    // The box of half-size 2 turned a quarter about Y, scaled by 3 and moved to x 100.
    UnMoveObstacle* PlacedHouse() {
        D3DXMATRIX scale, turn, move;
        D3DXMatrixScaling(&scale, 3, 3, 3);
        D3DXMatrixRotationY(&turn, D3DX_PI / 2);
        D3DXMatrixTranslation(&move, 100, 0, 0);
        // Vectors are rows here, so the leftmost matrix acts first. With the move last, the 100 is
        // neither scaled nor turned, and the box spans x 94 to 106.
        D3DXMATRIX placement = scale * turn * move;
        UnMoveObstacle* house = CreateZeroFilled<UnMoveObstacle>();
        house->Place(&placement, kHouseMesh, kHouse);
        objects.Add(house);
        return house;
    }
};

// The radius reaches from the centre to a corner of the unscaled box: 2 * sqrt(3), about 3.46, and
// not three times that.
TEST_F(ObstacleTest, PlaceKeepsTheMeshRadiusWhateverTheScale) {
    UnMoveObstacle* house = PlacedHouse();
    EXPECT_EQ(house->id, kHouse);
    EXPECT_NEAR(house->radius, 2 * std::sqrt(3.0f), 1e-5f);
    EXPECT_EQ(house->mesh.lock(), Mesh(kHouseMesh));
    EXPECT_EQ(objects.FindObstacle(kHouse), house);
    EXPECT_EQ(objects.Lit().back(), house);
}

TEST_F(ObstacleTest, RaysMeetTheMeshWherePlaced) {
    UnMoveObstacle* house = PlacedHouse();  // its faces lie 6 from x 100
    struct Case {
        D3DXVECTOR3 origin;
        D3DXVECTOR3 direction;
        bool hit;
        float distance;
    };
    // Distances count in lengths of the direction: the face at x 94 is 94 away along (1, 0, 0) but
    // 47 along (2, 0, 0). The ray at height 7 misses because the top lies at 6.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, true, 94},
        {{0, 0, 0}, {2, 0, 0}, true, 47},
        {{100, 20, 0}, {0, -1, 0}, true, 14},
        {{100, 0, 0}, {0, 0, 1}, true, 6},  // from inside, the first face met
        {{0, 0, 0}, {-1, 0, 0}, false, 0},
        {{0, 7, 0}, {1, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        float distance = -1;
        EXPECT_EQ(house->RayTest(&c.origin, &c.direction, &distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
        D3DXMATRIX from;
        D3DXMatrixTranslation(&from, c.origin.x, c.origin.y, c.origin.z);
        from._11 = 5;  // only the translation row counts
        float fromDistance = -1;
        EXPECT_EQ(house->RayTestFrom(&from, &c.direction, &fromDistance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(fromDistance, c.distance, 1e-4f);
        }
    }
}

TEST_F(ObstacleTest, CollideTurnsTheDirectionIntoTheWorldNormalOnlyOnAHit) {
    UnMoveObstacle* house = PlacedHouse();
    struct Case {
        D3DXVECTOR3 point;
        float radius;
        D3DXVECTOR3 direction;
        bool hit;
        D3DXVECTOR3 normal;
        float distance;
    };
    const float reach = 2 * std::sqrt(3.0f);
    // The distance runs from the point to the face, without taking off the radius: from x 92 to
    // the face at 94 is 2. That point passes the sphere pre-test because its 8 from the centre is
    // less than 5 + 3.46.
    const Case cases[] = {
        {{92, 0, 0}, 5, {1, 0, 0}, true, {-1, 0, 0}, 2},
        {{100, 10, 0}, 7, {0, -1, 0}, true, {0, 1, 0}, 4},
        {{100, 0, -9}, 6, {0, 0, 1}, true, {0, 0, -1}, 3},
        {{92, 0, 0}, 5, {-1, 0, 0}, false, {}, 0},    // moving away
        {{92, 30, 0}, 100, {1, 0, 0}, false, {}, 0},  // in reach but passing over
        // The sphere pre-test uses the unscaled mesh radius: this point lies inside the scaled box,
        // yet out of reach, so the mesh is never asked.
        {{100 - reach - 1.01f, 0, 0}, 1, {1, 0, 0}, false, {}, 0},
    };
    for (const Case& c : cases) {
        // Collide reads the direction and overwrites it with the normal on a hit, so each case
        // passes a copy and keeps its own for the comparison after a miss.
        D3DXVECTOR3 direction = c.direction;
        float distance = -1;
        EXPECT_EQ(house->Collide(&c.point, c.radius, &direction, &distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(direction.x, c.normal.x, 1e-5f);
            EXPECT_NEAR(direction.y, c.normal.y, 1e-5f);
            EXPECT_NEAR(direction.z, c.normal.z, 1e-5f);
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        } else {
            EXPECT_EQ(direction, c.direction);
        }
    }
}

TEST_F(ObstacleTest, FactoryMakesOnlyTheKindsOfItsTable) {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 1, 2, 3);
    for (const char* wrong : {"MobHouse", "mobHouse ", " mobHouse", "mobhouse", "", "Cloud", "cloud ", "unmoveCloud"}) {
        ObjectFactory::CreateByName(placement, wrong);
    }
    // Ids that the factory has no kind for are ignored just like the wrong names, so nothing has
    // been added yet.
    ObjectFactory::CreateById(0x00100001, placement);
    ObjectFactory::CreateById(0x00400001, placement);
    EXPECT_EQ(objects.CountLit() + objects.CountUnlit(), 0);

    ObjectFactory::CreateByName(placement, "mobHouse");
    ObjectFactory::CreateById(kHouse, placement);
    const ObjectManager::ObjectList& made = objects.GroupFor(ObjectId::ObstacleGroup);
    ASSERT_EQ(made.size(), 2u);
    for (ObjectBase* house : made) {
        EXPECT_EQ(house->id, kHouse);
        EXPECT_EQ(house->world, placement);
        EXPECT_NEAR(house->radius, 2 * std::sqrt(3.0f), 1e-5f);
    }
    EXPECT_EQ(objects.CountLit(), 2);

    EXPECT_EQ(ObjectFactory::NameOf(kHouse), "mobHouse");
    EXPECT_EQ(ObjectFactory::NameOf(ObjectId::Player), "");
    EXPECT_EQ(ObjectFactory::NameOf(0x00200001), "");
}

}  // namespace
