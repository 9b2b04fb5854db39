#include <gtest/gtest.h>

#include "StageWorkspace.h"
#include "enemies/FlyInsect.h"
#include "stage/Stage.h"
#include "world/ObjectFactory.h"

namespace {

// The enemies a level designer places: made by their kind name at their placement, home where
// they were put, and written back under the same name by the editor's save.
class EnemyKindsTest : public StageWorkspace {
protected:
    void SetUp() override {
        StageWorkspace::SetUp();
        for (const char* path : {"Resources/Mesh/FlyInsect/FlyInsect_Body.x", "Resources/Mesh/FlyInsect/FlyInsect_Wing.x"}) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            Write(path, Box(1));
        }
    }
    Stage stage;
};

TEST_F(EnemyKindsTest, PlacedByNameAndSavedBack) {
    const D3DXMATRIX placement(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 12.5f, 7.25f, -40, 1);
    ObjectFactory::CreateByName(placement, "flyInsect");
    ObjectFactory::CreateByName(placement, "FlyInsect");
    ObjectFactory::CreateByName(placement, "flyInsect ");
    ASSERT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 1) << "names are exact";
    auto* insect = dynamic_cast<FlyInsect*>(objects.GroupFor(ObjectId::CharacterGroup)[0]);
    ASSERT_NE(insect, nullptr);
    EXPECT_EQ(insect->world, placement);
    EXPECT_EQ(insect->home, D3DXVECTOR3(12.5f, 7.25f, -40));
    EXPECT_EQ(insect->id, 0x80800010u);

    EXPECT_TRUE(stage.SaveObjects());
    EXPECT_EQ(Read("Stage/Objects/objects0.txt").rfind("flyInsect,0.000000,0.000000,-1.000000,", 0), 0u);
    objects.ClearAll();
    stage.ReloadObjects();
    ASSERT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 1);
    EXPECT_EQ(objects.GroupFor(ObjectId::CharacterGroup)[0]->world, placement);

    ObjectFactory::CreateById(0x80800010, placement);
    EXPECT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 2);
}

}  // namespace
