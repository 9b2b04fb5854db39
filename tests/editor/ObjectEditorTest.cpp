#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "EditorDesk.h"
#include "effects/SunAura.h"
#include "effects/SunGrain.h"
#include "items/SunnyMaterial.h"
#include "stage/StageFile.h"
#include "world/ObjectBase.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace editor_test {
namespace {

constexpr std::uint32_t kHouse = 0x80400001;

class ObjectEditorTest : public EditorDesk {
protected:
    // 4 until Space creates this kind.
    void ChooseKind(std::uint32_t id) {
        ASSERT_NE(std::find(Objects().createIds.begin(), Objects().createIds.end(), id), Objects().createIds.end());
        while (Objects().createIds[Objects().createIndex] != id) Press({"4"});
    }
};

D3DXVECTOR3 PositionOf(const ObjectBase* object) {
    return D3DXVECTOR3(object->world._41, object->world._42, object->world._43);
}

bool SameToSixDecimals(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(a.m[i / 4][i % 4] - b.m[i / 4][i % 4]) > 1e-5f) return false;
    }
    return true;
}

const ObjectManager::ObjectList& Obstacles() {
    return GameContext::Instance().GroupFor(ObjectId::ObstacleGroup);
}

TEST_F(ObjectEditorTest, TheCreateKindsAreTheFactorysAndComeInTheirOrder) {
    const std::vector<std::uint32_t> order = {0x800004,   0x800008,   0x80800002, 0x80800010, 0x80400001,
                                              0x80400002, 0x80400004, 0x81000001, 0x81000002};
    std::vector<std::uint32_t> ids = ObjectEditor::CreatableIds();
    EXPECT_EQ(Objects().createIds, ids);
    // Houses and Skylids are in the first build; the rest join as the factory learns them.
    for (std::uint32_t known : {0x80400001u, 0x81000002u}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), known), ids.end()) << std::hex << known;
    }
    for (std::uint32_t id : order) {
        bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
        EXPECT_EQ(listed, !ObjectFactory::NameOf(id).empty()) << std::hex << id;
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    }));

    // 3 and 4 step through them and wrap at both ends.
    int last = static_cast<int>(ids.size()) - 1;
    Press({"3"});
    EXPECT_EQ(Objects().createIndex, last);
    Press({"4"});
    EXPECT_EQ(Objects().createIndex, 0);
    Press({"4"});
    EXPECT_EQ(Objects().createIndex, std::min(1, last));
}

TEST_F(ObjectEditorTest, GroupKeysWrapAndAnEmptyGroupSelectsNothing) {
    struct Case {
        const char* key;
        int group;
        bool selected;  // the area holds one house and nothing else
    };
    const Case cases[] = {{"1", 2, false}, {"2", 0, false}, {"2", 1, true}, {"2", 2, false},
                          {"2", 0, false}, {"1", 2, false}, {"1", 1, true}};
    for (const Case& c : cases) {
        Press({c.key});
        EXPECT_EQ(Objects().groupIndex, c.group) << c.key;
        EXPECT_EQ(Objects().selectedIndex, 0);
        EXPECT_EQ(Objects().selected != nullptr, c.selected) << c.key << " to group " << c.group;
        if (!c.selected) {
            EXPECT_NE(Objects().Text().find("selectNum:null\n\n\n\n"), std::string::npos) << Objects().Text();
            Press({"V", "B", "C", "0"});  // nothing to act on
            EXPECT_EQ(Objects().selected, nullptr);
            EXPECT_FALSE(Objects().locked);
        }
    }
    EXPECT_EQ(Objects().selected, Obstacles()[0]);
    EXPECT_EQ(Objects().Text(), "selectType:obstacle\n\nobjectUnLock\n\nselectNum:0\nX:30\nY:0\nZ:0\n\nCreateType:" +
                                    std::string(ObjectFactory::NameOf(Objects().createIds[0])) + "\n");

    // The lock stays with its object: another group, even an empty one, starts unlocked.
    Press({"C", "2"});
    EXPECT_FALSE(Objects().locked);
    D3DXVECTOR3 eye = camera.Position();
    Hold("W", 2);
    EXPECT_NE(camera.Position().z, eye.z);
}

TEST_F(ObjectEditorTest, SpacePlacesFiveAheadOfTheEyeUnrotatedWhateverTheCameraTurn) {
    struct Turn {
        float pitch, yaw;
    };
    const Turn turns[] = {{0, 0}, {-60, 0}, {30, 135}, {75, -400}, {-10, 90}};
    ChooseKind(kHouse);
    for (const Turn& turn : turns) {
        camera.pitch = turn.pitch;
        camera.yaw = turn.yaw;
        Run("", 0);  // the free camera rebuilds its turn
        D3DXVECTOR3 expected = camera.Position() + camera.Forward() * 5.0f;
        Press({"Space"});
        ObjectBase* placed = Obstacles().back();
        D3DXMATRIX unturned;
        D3DXMatrixTranslation(&unturned, expected.x, expected.y, expected.z);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(placed->world.m[i / 4][i % 4], unturned.m[i / 4][i % 4], 1e-4f)
                << "pitch " << turn.pitch << " yaw " << turn.yaw << " element " << i;
        }
    }
    EXPECT_EQ(Obstacles().size(), std::size(turns) + 1);
}

TEST_F(ObjectEditorTest, WhileLockedTheMovementKeysMoveTheObjectAndTheCameraStandsStill) {
    Press({"2", "C"});
    ASSERT_TRUE(Objects().locked);
    ObjectBase* house = Objects().selected;
    struct Case {
        const char* key;
        D3DXVECTOR3 step;
    };
    const Case cases[] = {{"W", {0, 0, 1}}, {"S", {0, 0, -1}}, {"A", {-1, 0, 0}},
                          {"D", {1, 0, 0}}, {"Q", {0, 1, 0}},  {"E", {0, -1, 0}}};
    D3DXMATRIX eye = camera.world;
    for (const Case& c : cases) {
        D3DXVECTOR3 before = PositionOf(house);
        Hold(c.key, 4);
        D3DXVECTOR3 moved = PositionOf(house) - before;
        EXPECT_NEAR(moved.x, 4 * c.step.x, 1e-4f) << c.key;
        EXPECT_NEAR(moved.y, 4 * c.step.y, 1e-4f) << c.key;
        EXPECT_NEAR(moved.z, 4 * c.step.z, 1e-4f) << c.key;
        EXPECT_TRUE(camera.world == eye) << c.key << " moved the camera";
    }

    // Turns and scales happen in the object's own frame and keep its place.
    D3DXMATRIX expected = house->world, step;
    for (int i = 0; i < 3; ++i) expected = *D3DXMatrixRotationY(&step, 0.087265f) * expected;
    expected = *D3DXMatrixRotationX(&step, -0.087265f) * expected;
    expected = *D3DXMatrixScaling(&step, 1.1f, 1.1f, 1.1f) * expected;
    expected = *D3DXMatrixScaling(&step, 0.91f, 0.91f, 0.91f) * expected;
    Hold("Left", 3);
    Hold("Down", 1);
    Hold("X", 1);
    Hold("Z", 1);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(house->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << i;
    EXPECT_TRUE(camera.world == eye);

    // Unlocked, the same keys fly the camera and leave the object.
    D3DXMATRIX placed = house->world;
    Press({"C"});
    Hold("W", 3);
    EXPECT_TRUE(house->world == placed);
    EXPECT_NEAR(camera.Position().z - eye._43, 3, 1e-4f);
}

// The editor runs no updates: what a sun ball carries must follow the keys by itself.
TEST_F(ObjectEditorTest, ASunBallsAuraAndSparklesFollowItAsItIsMovedTurnedAndScaled) {
    ChooseKind(SunnyMaterial::kId);
    Press({"Space", "2", "2", "C"});  // the items: the new ball is the only one
    auto* ball = dynamic_cast<SunnyMaterial*>(Objects().selected);
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(Objects().locked);
    ASSERT_NE(ball->aura, nullptr);
    auto size = [](const D3DXMATRIX& m) { return std::hypot(m._11, m._12, m._13); };
    struct Step {
        const char* key;
        int frames;
    };
    for (const Step& step : {Step{"D", 5}, Step{"Q", 3}, Step{"X", 3}, Step{"Left", 2}, Step{"Z", 1}}) {
        Hold(step.key, step.frames);
        D3DXVECTOR3 at = PositionOf(ball);
        for (const ObjectBase* carried : {static_cast<const ObjectBase*>(ball->aura),
                                          static_cast<const ObjectBase*>(ball->grains)}) {
            D3DXVECTOR3 off = PositionOf(carried) - at;
            EXPECT_LT(D3DXVec3Length(&off), 1e-4f) << step.key;
        }
        EXPECT_NEAR(size(ball->aura->world), SunAura::kSize * size(ball->world), 1e-4f) << step.key;
    }
    EXPECT_GT(size(ball->world), 1.2f) << "X made the ball larger";
}

TEST_F(ObjectEditorTest, DeletingAndClearingDropTheSelection) {
    ChooseKind(kHouse);
    Press({"Space", "Space", "2", "B", "C"});
    ASSERT_EQ(Obstacles().size(), 3u);
    EXPECT_EQ(Objects().selectedIndex, 1);
    ASSERT_TRUE(Objects().locked);
    ObjectBase* doomed = Objects().selected;
    Press({"0"});
    EXPECT_EQ(Objects().selected, nullptr);
    EXPECT_FALSE(Objects().locked);
    EXPECT_EQ(Obstacles().size(), 2u);
    EXPECT_EQ(std::find(Obstacles().begin(), Obstacles().end(), doomed), Obstacles().end());
    Press({"0", "C"});  // nothing selected: nothing happens
    EXPECT_EQ(Obstacles().size(), 2u);
    EXPECT_FALSE(Objects().locked);
    Press({"B", "C", "P"});
    EXPECT_EQ(Objects().selected, nullptr);
    EXPECT_FALSE(Objects().locked);
    EXPECT_EQ(objects.CountLit() + objects.CountUnlit(), 0);
}

TEST_F(ObjectEditorTest, AnIndexBeyondAShrunkListStepsToItsLastObject) {
    for (const char* key : {"V", "B"}) {
        // F and F again start the browsing over from the characters; P keeps the index.
        Press({"F", "F"});
        ChooseKind(kHouse);
        Press({"P", "Space", "Space", "Space", "Space", "2", "B", "B", "B", "P", "Space", "Space"});
        ASSERT_EQ(Obstacles().size(), 2u);
        EXPECT_EQ(Objects().selectedIndex, 3);
        EXPECT_EQ(Objects().selected, nullptr);
        Press({key});
        EXPECT_EQ(Objects().selectedIndex, 1) << key;
        EXPECT_EQ(Objects().selected, Obstacles().back()) << key;
    }
    // B stops at the last object and V at the first.
    Press({"Space", "B", "B", "B"});
    EXPECT_EQ(Objects().selectedIndex, 2);
    Press({"V", "V", "V", "V"});
    EXPECT_EQ(Objects().selectedIndex, 0);
    EXPECT_EQ(Objects().selected, Obstacles().front());
}

TEST_F(ObjectEditorTest, EveryKindPlacedIsSavedByNameAndComesBackWithL) {
    // Space and 4 through the whole list, one of each kind, ten steps apart so that none meet.
    std::string script = "1 press P\n";
    int frame = 3;
    for (std::size_t i = 0; i < Objects().createIds.size(); ++i) {
        script += std::to_string(frame) + "-" + std::to_string(frame + 9) + " hold D\n";
        script += std::to_string(frame + 11) + " press Space\n" + std::to_string(frame + 13) + " press 4\n";
        frame += 15;
    }
    Run(script, frame);
    std::vector<std::pair<std::string, D3DXMATRIX>> placed;
    for (std::uint32_t group : ObjectEditor::groups) {
        for (const ObjectBase* object : GameContext::Instance().GroupFor(group)) {
            std::string_view kind = ObjectFactory::NameOf(object->id);
            if (!kind.empty()) placed.push_back({std::string(kind), object->world});
        }
    }
    ASSERT_EQ(placed.size(), Objects().createIds.size());

    testing::internal::CaptureStderr();
    Press({"M"});
    std::string log = testing::internal::GetCapturedStderr();
    std::string path = Absolute("Stage/Objects/objects0.txt");
    EXPECT_EQ(Objects().LastSave().Line(), "Saved Stage/Objects/objects0.txt");
    EXPECT_FALSE(Objects().LastSave().LastFailed());
    EXPECT_NE(log.find("drizzleborne: Saved " + path + "\n"), std::string::npos) << log;
    std::vector<StageFile::ObjectRecord> saved = StageFile::ReadObjects("Stage/Objects/objects0.txt");
    ASSERT_EQ(saved.size(), placed.size());
    for (std::uint32_t id : Objects().createIds) {
        std::string name(ObjectFactory::NameOf(id));
        EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [&](const auto& r) { return r.kind == name; }), 1) << name;
    }

    Press({"P", "L"});
    std::size_t found = 0;
    for (const auto& [kind, world] : placed) {
        for (std::uint32_t group : ObjectEditor::groups) {
            for (const ObjectBase* object : GameContext::Instance().GroupFor(group)) {
                if (ObjectFactory::NameOf(object->id) == kind && SameToSixDecimals(object->world, world)) ++found;
            }
        }
    }
    EXPECT_EQ(found, placed.size());
}

TEST_F(ObjectEditorTest, SavingNothingWritesAnEmptyFile) {
    Press({"P", "M"});
    EXPECT_EQ(Read("Stage/Objects/objects0.txt"), "");
    EXPECT_EQ(Read("Stage/Objects/objects0.txt.bak"), "mobHouse," + Placement(1, 30, 0, 0) + "\n");
}

TEST_F(ObjectEditorTest, AFailedSaveIsToldAndLeavesTheOldFileWhole) {
    std::string old = Read("Stage/Objects/objects0.txt");
    // A folder where the backup goes makes the save fail, even for a user who may write anywhere.
    std::filesystem::create_directory("Stage/Objects/objects0.txt.bak");
    testing::internal::CaptureStderr();
    Press({"P", "M"});
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Objects().LastSave().LastFailed());
    EXPECT_EQ(Objects().LastSave().Line().rfind("Could not save Stage/Objects/objects0.txt (", 0), 0u)
        << Objects().LastSave().Line();
    EXPECT_NE(Objects().LastSave().Line().find("the previous file is unchanged"), std::string::npos);
    EXPECT_NE(log.find("drizzleborne: Could not save " + Absolute("Stage/Objects/objects0.txt") + " ("), std::string::npos)
        << log;
    EXPECT_EQ(Read("Stage/Objects/objects0.txt"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Stage/Objects"), {}), 2)
        << "no temporary file is left behind";
}

}  // namespace
}  // namespace editor_test
