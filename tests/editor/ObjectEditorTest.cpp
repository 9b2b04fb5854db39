#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <iostream>

#include "EditorDesk.h"
#include "editor/EditGround.h"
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
    std::optional<float> ground = EditGround::HeightAt(30, 0);
    ASSERT_TRUE(ground);
    std::ostringstream above;
    above << std::fixed << std::setprecision(1) << 0 - *ground;
    EXPECT_EQ(Objects().Text(), "selectType:obstacle\n\nobjectUnLock\n\nselectNum:0\nX:30\nY:0\nZ:0\n"
                                "Turn:0.0 yaw, 0.0 pitch\nSize:1.000\nAboveGround:" + above.str() + "\n\nCreateType:" +
                                    std::string(ObjectFactory::NameOf(Objects().createIds[0])) + "\n");

    // The lock stays with its object: another group, even an empty one, starts unlocked.
    Press({"C", "2"});
    EXPECT_FALSE(Objects().locked);
    D3DXVECTOR3 eye = camera.Position();
    Hold("W", 2);
    EXPECT_NE(camera.Position().z, eye.z);
}

// A new object stands on the ground where the eye looks (15 ahead, brought down to the ground,
// where it looks at none), unturned, at its kind's usual height and size, and is held at once.
TEST_F(ObjectEditorTest, SpacePlacesOnTheGroundWhereTheEyeLooksAndHoldsIt) {
    struct Turn {
        float pitch, yaw;
        bool seesGround;
    };
    const Turn turns[] = {{30, 0, true}, {60, 135, true}, {75, -400, true}, {20, 90, true}, {-60, 0, false}};
    ChooseKind(kHouse);
    for (const Turn& turn : turns) {
        SCOPED_TRACE("pitch " + std::to_string(turn.pitch) + " yaw " + std::to_string(turn.yaw));
        Press({"C"});  // the last one let go, so that the camera turns
        ASSERT_FALSE(Objects().locked);
        camera.pitch = turn.pitch;
        camera.yaw = turn.yaw;
        Run("", 0);  // the free camera rebuilds its turn
        D3DXVECTOR3 eye = camera.Position(), forward = camera.Forward(), expected;
        float distance = 0;
        ASSERT_EQ(stage.ground.RayTest(&eye, &forward, &distance), turn.seesGround);
        if (turn.seesGround) {
            expected = eye + forward * distance;
        } else {
            expected = eye + forward * 15.0f;
            std::optional<float> ground = EditGround::HeightAt(expected.x, expected.z);
            ASSERT_TRUE(ground) << "ground under the point 15 ahead";
            expected.y = *ground;
        }
        Press({"Space"});
        ObjectBase* placed = Obstacles().back();
        D3DXMATRIX unturned;
        D3DXMatrixTranslation(&unturned, expected.x, expected.y, expected.z);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(placed->world.m[i / 4][i % 4], unturned.m[i / 4][i % 4], 1e-3f) << i;
        EXPECT_EQ(Objects().selected, placed);
        EXPECT_TRUE(Objects().locked);
        EXPECT_EQ(Objects().groupIndex, 1);
        EXPECT_EQ(Objects().selectedIndex, static_cast<int>(Obstacles().size()) - 1);
    }
    EXPECT_EQ(Obstacles().size(), std::size(turns) + 1);

    // Clouds float at their height, sun balls at theirs and at the size the stage gives them.
    struct Kind {
        std::uint32_t id;
        float height, size;
    };
    const Kind kinds[] = {{0x800004, 30, 1}, {0x800008, 45, 1}, {SunnyMaterial::kId, 6, 3}};
    camera.pitch = 45;
    camera.yaw = 0;
    for (const Kind& kind : kinds) {
        Press({"C"});
        ChooseKind(kind.id);
        Press({"Space"});
        const D3DXMATRIX& world = Objects().selected->world;
        std::optional<float> ground = EditGround::HeightAt(world._41, world._43);
        ASSERT_TRUE(ground);
        EXPECT_NEAR(world._42 - *ground, kind.height, 1e-3f) << std::hex << kind.id;
        EXPECT_NEAR(world._11, kind.size, 1e-6f) << std::hex << kind.id;
        EXPECT_NEAR(world._22, kind.size, 1e-6f) << std::hex << kind.id;
    }
}
// W and S move away from the camera and back, A and D to its left and right, each along the
// world axis nearest that way; Q and E up and down.
TEST_F(ObjectEditorTest, WhileLockedTheMovementKeysMoveTheObjectAndTheCameraStandsStill) {
    Press({"G", "2", "C"});  // moves leave the height alone
    ASSERT_FALSE(edit->placement.followGround);
    ASSERT_TRUE(Objects().locked);
    ObjectBase* house = Objects().selected;
    struct Case {
        const char* key;
        float yaw;
        D3DXVECTOR3 step;
    };
    const Case cases[] = {{"W", 0, {0, 0, 1}},   {"S", 0, {0, 0, -1}},  {"A", 0, {-1, 0, 0}},  {"D", 0, {1, 0, 0}},
                          {"Q", 0, {0, 1, 0}},   {"E", 0, {0, -1, 0}},  {"W", 90, {1, 0, 0}},  {"D", 90, {0, 0, -1}},
                          {"W", 170, {0, 0, -1}}, {"W", -100, {-1, 0, 0}}, {"A", 130, {0, 0, 1}}};
    for (const Case& c : cases) {
        camera.yaw = c.yaw;
        camera.world = *D3DXMatrixRotationY(&camera.world, c.yaw * 0.017453f);
        D3DXMATRIX eye = camera.world;
        D3DXVECTOR3 before = PositionOf(house);
        Hold(c.key, 4);
        D3DXVECTOR3 moved = PositionOf(house) - before;
        EXPECT_NEAR(moved.x, 4 * c.step.x, 1e-4f) << c.key << " at yaw " << c.yaw;
        EXPECT_NEAR(moved.y, 4 * c.step.y, 1e-4f) << c.key << " at yaw " << c.yaw;
        EXPECT_NEAR(moved.z, 4 * c.step.z, 1e-4f) << c.key << " at yaw " << c.yaw;
        EXPECT_TRUE(camera.world == eye) << c.key << " moved the camera";
    }
    camera.yaw = 0;
    D3DXMatrixIdentity(&camera.world);
    D3DXMATRIX eye = camera.world;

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

// In a grid a press moves one step onto the grid and turns 15 degrees, and a key held on
// repeats a few times a second; following the ground, a move keeps the height above it.
TEST_F(ObjectEditorTest, GridStepsAndMovesThatFollowTheGround) {
    Press({"2", "C", "G", "T", "T"});
    ASSERT_EQ(edit->placement.gridStep, 5);
    ObjectBase* house = Objects().selected;
    house->world._41 = 32;
    house->world._43 = -3;
    Press({"D", "W", "A"});
    EXPECT_FLOAT_EQ(house->world._41, 30) << "35, then back onto 30";
    EXPECT_FLOAT_EQ(house->world._43, 0);
    Hold("D", 40);  // the press, then repeats after 20 frames every 6
    EXPECT_FLOAT_EQ(house->world._41, 30 + 5 * 4);
    D3DXMATRIX turned, expected = house->world;
    expected = *D3DXMatrixRotationY(&turned, 15 * 0.017453f) * expected;
    Press({"Left"});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(house->world.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << i;
    Press({"T"});
    EXPECT_EQ(edit->placement.gridStep, 0);
    Hold("D", 3);
    EXPECT_FLOAT_EQ(house->world._41, 53) << "free again: a unit a frame";

    // Following the ground over the hills of area 0, it stays 2 above wherever it goes.
    Press({"G"});
    ASSERT_TRUE(edit->placement.followGround);
    house->world._42 = *EditGround::HeightAt(house->world._41, house->world._43) + 2;
    Hold("S", 40);
    Hold("A", 25);
    std::optional<float> ground = EditGround::HeightAt(house->world._41, house->world._43);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(house->world._42 - *ground, 2, 1e-3f);
    EXPECT_FLOAT_EQ(house->world._43, -40);
}

TEST_F(ObjectEditorTest, ASunBallsAuraAndSparklesFollowItAsItIsMovedTurnedAndScaled) {
    ChooseKind(SunnyMaterial::kId);
    Press({"Space"});  // the new ball is held at once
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
    Press({"Space", "Space"});
    ASSERT_EQ(Obstacles().size(), 3u);
    EXPECT_EQ(Objects().selectedIndex, 2) << "the new one is held";
    Press({"V"});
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
        // F and F again start the browsing over from the characters; a delete keeps the index.
        Press({"F", "F"});
        ChooseKind(kHouse);
        Press({"P", "Space", "Space", "Space", "Space", "0"});
        ASSERT_EQ(Obstacles().size(), 3u);
        EXPECT_EQ(Objects().selectedIndex, 3);
        EXPECT_EQ(Objects().selected, nullptr);
        Press({key});
        EXPECT_EQ(Objects().selectedIndex, 2) << key;
        EXPECT_EQ(Objects().selected, Obstacles().back()) << key;
    }
    // B stops at the last object and V at the first.
    Press({"Space", "B", "B", "B"});
    EXPECT_EQ(Objects().selectedIndex, 3);
    Press({"V", "V", "V", "V"});
    EXPECT_EQ(Objects().selectedIndex, 0);
    EXPECT_EQ(Objects().selected, Obstacles().front());
}

TEST_F(ObjectEditorTest, EveryKindPlacedIsSavedByNameAndComesBackWithL) {
    // Space, C to let it go, and 4 through the whole list, one of each kind, ten steps apart so
    // that none meet.
    std::string script = "1 press P\n";
    int frame = 3;
    for (std::size_t i = 0; i < Objects().createIds.size(); ++i) {
        script += std::to_string(frame) + "-" + std::to_string(frame + 9) + " hold D\n";
        script += std::to_string(frame + 11) + " press Space\n" + std::to_string(frame + 13) + " press C\n" +
                  std::to_string(frame + 15) + " press 4\n";
        frame += 17;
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
    std::vector<StageFile::ObjectRecord> saved = StageFile::ReadObjects("Stage/Objects/objects0.txt", std::cerr).objects;
    ASSERT_EQ(saved.size(), placed.size());
    for (std::uint32_t id : Objects().createIds) {
        std::string name(ObjectFactory::NameOf(id));
        EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [&](const auto& r) { return r.kind == name; }), 1) << name;
    }

    // L reads the file in place of what is there: P's changes are dropped once L asks again.
    Press({"P", "L", "L"});
    EXPECT_EQ(Placed().Count(), static_cast<int>(placed.size()));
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

namespace editor_test {
namespace {

// Whatever order the file had, a save keeps it: kinds of every group mixed, a line the reader
// skipped in the middle, new objects at the end. What the reader found wrong is on screen.
TEST_F(ObjectEditorTest, ASaveKeepsTheFilesOrderAndItsBrokenLines) {
    const std::string file = "skylid," + Placement(1, -20, 0, 10) + "\nmobHouse," + Placement(1, 30, 0, 0) +
                             "\nmobHouse,1,0,0,0\ncloud," + Placement(1, 0, 40, 0) + "\nsunMaterial," +
                             Placement(3, 5, 6, 7).replace(0, 1, "2O") + "\nmobHouse," + Placement(1, -30, 0, 0) + "\n";
    Write("Stage/Objects/objects0.txt", file);
    Press({"F", "F"});
    testing::internal::CaptureStderr();
    Press({"L"});
    std::string log = testing::internal::GetCapturedStderr();
    const std::vector<EditReport::Line>& report = edit->report.Lines();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].text, "Stage/Objects/objects0.txt:3: line skipped: mobHouse needs 17 fields, found 5");
    EXPECT_EQ(report[1].text.rfind("Stage/Objects/objects0.txt:5: line skipped: field 2 \"2O", 0), 0u) << report[1].text;
    EXPECT_TRUE(report[0].problem && report[1].problem);
    EXPECT_NE(log.find("objects0.txt:3: line skipped"), std::string::npos) << "on standard error as well";

    Press({"M"});
    std::string saved = Read("Stage/Objects/objects0.txt");
    std::vector<std::string> kinds;
    for (std::size_t at = 0; at < saved.size(); at = saved.find('\n', at) + 1) {
        kinds.push_back(saved.substr(at, saved.find(',', at) - at));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"skylid", "mobHouse", "#skipped", "cloud", "#skipped", "mobHouse"}));
    EXPECT_NE(saved.find(std::string(StageFile::kKeptMark) + "mobHouse,1,0,0,0\n"), std::string::npos) << saved;

    // A second save keeps them too (and so does its backup); a new object comes last.
    ChooseKind(kHouse);
    Press({"Space", "M", "M"});
    std::string again = Read("Stage/Objects/objects0.txt");
    EXPECT_EQ(again.substr(0, saved.size()), saved);
    EXPECT_EQ(again.substr(saved.size(), 9), "mobHouse,");
    EXPECT_EQ(Read("Stage/Objects/objects0.txt.bak"), again);
}

}  // namespace
}  // namespace editor_test
