/*
 * Takes two enemy kinds through a whole round: made from a name, written to an objects file,
 * loaded from it by Stage and made once more from their id. Each kind runs through the same steps,
 * using the shared object manager and objects file 0. The manager is therefore emptied wherever a
 * count has to start from nothing. Mesh and stage paths are relative, so they resolve against the
 * current directory.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <string>

#include "StageWorkspace.h"
#include "enemies/FlyInsect.h"
#include "enemies/RainyMan.h"
#include "stage/Stage.h"
#include "stage/SaveFile.h"
#include "stage/StageFile.h"
#include "world/ObjectFactory.h"

namespace {

// The enemies a level designer places: made by their kind name at their placement, home where
// they were put, and written back under the same name by the editor's save.
class EnemyKindsTest : public StageWorkspace {
protected:
    void SetUp() override {
        StageWorkspace::SetUp();
        for (const char* path : {"Resources/Mesh/FlyInsect/FlyInsect_Body.x", "Resources/Mesh/FlyInsect/FlyInsect_Wing.x",
                                 "Resources/Mesh/RainyMan/RainyManBody.x", "Resources/Mesh/RainyMan/RainyManHead.x",
                                 "Resources/Mesh/RainyMan/RainyManSkirt.x"}) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            Write(path, Box(1));
        }
    }
    Stage stage;
};

// The cast to a reference throws std::bad_cast for an object of another kind, so the test asserts
// isKind before it asks for the home.
template <typename Enemy>
const D3DXVECTOR3& HomeOf(ObjectBase* object) {
    return dynamic_cast<Enemy&>(*object).home;
}

TEST_F(EnemyKindsTest, PlacedByNameAndSavedBack) {
    const struct {
        const char* name;
        std::uint32_t id;
        bool (*isKind)(ObjectBase*);
        const D3DXVECTOR3& (*home)(ObjectBase*);
    } kinds[] = {
        {"rainyMan", 0x80800002, [](ObjectBase* o) { return dynamic_cast<RainyMan*>(o) != nullptr; }, HomeOf<RainyMan>},
        {"flyInsect", 0x80800010, [](ObjectBase* o) { return dynamic_cast<FlyInsect*>(o) != nullptr; }, HomeOf<FlyInsect>},
    };
    // A quarter turn about Y with the position in the last row. Six decimals hold each of its
    // numbers exactly, so the matrix read back from text can be compared with plain equality.
    const D3DXMATRIX placement(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 12.5f, 7.25f, -40, 1);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        objects.ClearAll();
        std::string name = kind.name;
        std::string capitalised = name;
        capitalised[0] = static_cast<char>(std::toupper(capitalised[0]));
        // Of these three calls only the first may add an enemy: "RainyMan" and "rainyMan " both
        // make nothing.
        ObjectFactory::CreateByName(placement, name);
        ObjectFactory::CreateByName(placement, capitalised);
        ObjectFactory::CreateByName(placement, name + " ");
        ASSERT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 1) << "names are exact";
        ObjectBase* enemy = objects.GroupFor(ObjectId::CharacterGroup)[0];
        ASSERT_TRUE(kind.isKind(enemy));
        EXPECT_EQ(enemy->world, placement);
        EXPECT_EQ(kind.home(enemy), D3DXVECTOR3(12.5f, 7.25f, -40));
        EXPECT_EQ(enemy->id, kind.id);

        // Saved under the name of its id, it comes back from the file as the same kind.
        StageFile::ObjectRecords saved{{{std::string(ObjectFactory::NameOf(enemy->id)), enemy->world}}, {}};
        EXPECT_TRUE(SaveFile(StageFile::ObjectsPath(0), StageFile::FormatObjects(saved), std::cerr));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the name, then the first three numbers of the matrix's top row.
        EXPECT_EQ(Read("Stage/Objects/objects0.txt").rfind(name + ",0.000000,0.000000,-1.000000,", 0), 0u);
        // Otherwise the enemy made above would be counted along with the loaded one.
        objects.ClearAll();
        stage.LoadObjects(0);
        ASSERT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 1);
        EXPECT_TRUE(kind.isKind(objects.GroupFor(ObjectId::CharacterGroup)[0]));
        EXPECT_EQ(objects.GroupFor(ObjectId::CharacterGroup)[0]->world, placement);

        ObjectFactory::CreateById(kind.id, placement);
        EXPECT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 2);
    }
}

}  // namespace
