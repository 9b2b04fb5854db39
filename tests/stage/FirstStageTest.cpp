#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../meshes/HeadlessDevice.h"
#include "editor/ObjectEditor.h"
#include "stage/Stage.h"
#include "stage/StageFile.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectFactory.h"

namespace {

std::string ReadData(const std::string& path) {
    std::ifstream in(std::string(DRIZZLE_DATA_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The committed stage can be walked through: every changer leads to an entrance that exists, and
// nobody arrives standing in a changer.
TEST(FirstStageTest, ChangersLeadToEntrancesOfTheirAreas) {
    std::map<int, StageFile::AreaRecords> areas;
    for (int area = 0; area <= 2; ++area) {
        std::ostringstream messages;
        std::string text = ReadData(StageFile::AreaPath(area));
        ASSERT_FALSE(text.empty()) << area;
        areas[area] = StageFile::ParseArea(text, StageFile::AreaPath(area), messages);
        EXPECT_EQ(messages.str(), "");
        // Each area under a sky of its own: the meadow's drizzle, the village's steady rain, the
        // hills' storm at dusk.
        const std::int32_t skies[] = {0, 3, 2};
        EXPECT_EQ(areas[area].skies, (std::vector<std::int32_t>{skies[area]}));

        std::vector<StageFile::ObjectRecord> objects =
            StageFile::ParseObjects(ReadData(StageFile::ObjectsPath(area)), "objects", messages, ObjectFactory::Knows)
                .objects;
        EXPECT_EQ(messages.str(), "");
        EXPECT_GE(objects.size(), 2u);
    }
    const float boyReach = 5;
    ASSERT_FALSE(areas[0].entrances.empty());
    EXPECT_EQ(areas[0].entrances[0].id, 0);
    for (auto& [area, records] : areas) {
        for (const StageFile::ChangerRecord& changer : records.changers) {
            ASSERT_TRUE(areas.count(changer.destinationArea)) << area;
            const StageFile::AreaRecords& there = areas[changer.destinationArea];
            bool found = false;
            for (const StageFile::EntranceRecord& entrance : there.entrances) {
                if (entrance.id != changer.destinationEntrance) continue;
                found = true;
                for (const StageFile::ChangerRecord& other : there.changers) {
                    D3DXVECTOR3 between(entrance.world._41 - other.world._41, entrance.world._42 - other.world._42,
                                        entrance.world._43 - other.world._43);
                    EXPECT_GT(D3DXVec3Length(&between), other.world._11 * 0.5f + boyReach);
                }
            }
            EXPECT_TRUE(found) << "area " << area << " leads to a missing entrance";
        }
    }
    EXPECT_EQ(areas[0].changers.size(), 1u);
    EXPECT_EQ(areas[1].changers.size(), 2u);
    EXPECT_EQ(areas[2].changers.size(), 1u);
    for (auto& [area, records] : areas) {
        EXPECT_EQ(records.entrances.front().id, 0) << area;
        EXPECT_EQ(records.entrances.front().world._43, -260) << "everyone starts at the near end of the path";
    }
}

// How high above the ground each kind is placed: buildings, the goal and the Skylid stand on it;
// sun materials float where the boy's body passes; enemies hover where he can reach them with a
// swing or a jump; white clouds stand high.
std::pair<float, float> HeightAbove(const std::string& kind) {
    static const std::map<std::string, std::pair<float, float>> heights = {
        {"sunMaterial", {3, 9}}, {"rainyMan", {5, 14}}, {"flyInsect", {5, 16}}, {"cloud", {10, 40}},
        {"unMoveCloud", {25, 60}},
    };
    auto found = heights.find(kind);
    return found != heights.end() ? found->second : std::pair<float, float>{-1, 1};
}

// Every kind the editor can place is met somewhere on the way, and the goal ends the last area.
TEST(FirstStageTest, EveryKindIsPlacedAndTheGoalIsInTheLastArea) {
    std::map<std::string, std::vector<int>> areasOf;
    for (int area = 0; area <= 2; ++area) {
        std::ostringstream messages;
        for (const StageFile::ObjectRecord& object :
             StageFile::ParseObjects(ReadData(StageFile::ObjectsPath(area)), "objects", messages).objects) {
            areasOf[object.kind].push_back(area);
        }
    }
    for (std::uint32_t id : ObjectEditor::CreatableIds()) {
        std::string kind(ObjectFactory::NameOf(id));
        EXPECT_TRUE(areasOf.count(kind)) << kind << " is nowhere on the stage";
    }
    EXPECT_EQ(areasOf["goalObject"], std::vector<int>{2});
    EXPECT_EQ(areasOf["skylid"], std::vector<int>{0});
    EXPECT_GE(areasOf["sunMaterial"].size(), 15u) << "light enough for a good grade";
}

// Every area's sky brings a fog in its own colour, light enough at the far end of the area that
// what stands there (a landmark, the goal's hills) still shows from the way in; each area's rain
// and fog differ from the others'.
TEST(FirstStageTest, EachAreasSkyBringsItsOwnFogThinEnoughToSeeAcrossTheArea) {
    constexpr float kAcross = 460;  // from the way in to the far end of the path
    std::vector<Weather> weathers;
    for (int area = 0; area <= 2; ++area) {
        std::ostringstream messages;
        StageFile::AreaRecords records = StageFile::ParseArea(ReadData(StageFile::AreaPath(area)), "area", messages);
        ASSERT_FALSE(records.skies.empty());
        int sky = records.skies.back();
        Weather weather = StageFile::ParseWeather(ReadData(StageFile::WeatherPath(sky)), "weather", messages);
        EXPECT_EQ(messages.str(), "") << "sky " << sky;
        ASSERT_TRUE(weather.fog) << "sky " << sky;
        float seen = (weather.fogEnd - kAcross) / (weather.fogEnd - weather.fogStart);
        EXPECT_GT(seen, 0.35f) << "sky " << sky << ": the far end is lost in the fog";
        for (const Weather& other : weathers) {
            D3DXVECTOR3 apart(weather.fogColor.r - other.fogColor.r, weather.fogColor.g - other.fogColor.g,
                              weather.fogColor.b - other.fogColor.b);
            EXPECT_GT(D3DXVec3Length(&apart), 0.05f) << "sky " << sky << " has another area's fog";
            EXPECT_NE(weather.rainOpacity, other.rainOpacity) << "sky " << sky << " has another area's rain";
        }
        weathers.push_back(weather);
    }
}

// A sun ball at its mesh's own size is a speck among the rain: the stage shows them larger.
TEST(FirstStageTest, SunMaterialsAreLargeEnoughToSeeFromThePath) {
    for (int area = 0; area <= 2; ++area) {
        std::ostringstream messages;
        for (const StageFile::ObjectRecord& object :
             StageFile::ParseObjects(ReadData(StageFile::ObjectsPath(area)), "objects", messages).objects) {
            if (object.kind != "sunMaterial") continue;
            D3DXVECTOR3 xAxis(object.world._11, object.world._12, object.world._13);
            EXPECT_GE(D3DXVec3Length(&xAxis), 2.0f) << "area " << area << " at " << object.world._41 << ", "
                                                    << object.world._43;
        }
    }
}

// Everyone arrives just above the generated ground, everything placed stands or floats at its
// kind's height over it, and every changer reaches down to it so that walking along the ground
// leads through it.
class FirstStageGroundTest : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(DRIZZLE_DATA_DIR);
    }
    void TearDown() override {
        Velokit::ResourceCache::Instance().Clear();
        std::filesystem::current_path(previous);
        HeadlessDeviceTest::TearDown();
    }
    // How far below point the ground lies; NaN without ground there.
    float Drop(const StageGround& ground, const D3DXMATRIX& at) {
        D3DXVECTOR3 from(at._41, at._42 + 100, at._43), normal;
        float distance = 0;
        if (!ground.RayDown(&from, &distance, &normal)) return std::nanf("");
        return distance - 100;
    }
    std::filesystem::path previous;
};

TEST_F(FirstStageGroundTest, EverythingStandsOnTheGround) {
    for (int area = 0; area <= 2; ++area) {
        Stage stage;
        stage.LoadGround(area);
        std::ostringstream messages;
        StageFile::AreaRecords records = StageFile::ParseArea(ReadData(StageFile::AreaPath(area)), "area", messages);
        for (const StageFile::EntranceRecord& entrance : records.entrances) {
            float drop = Drop(stage.ground, entrance.world);
            EXPECT_GE(drop, 0.0f) << "area " << area << " entrance " << entrance.id;
            EXPECT_LE(drop, 4.0f) << "area " << area << " entrance " << entrance.id;
        }
        for (const StageFile::ChangerRecord& changer : records.changers) {
            float drop = Drop(stage.ground, changer.world);
            EXPECT_GE(drop, 0.0f) << "area " << area;
            EXPECT_LE(drop, changer.world._11 * 0.5f) << "area " << area;
        }
        for (const StageFile::ObjectRecord& object :
             StageFile::ParseObjects(ReadData(StageFile::ObjectsPath(area)), "objects", messages).objects) {
            auto [low, high] = HeightAbove(object.kind);
            float drop = Drop(stage.ground, object.world);
            EXPECT_GE(drop, low) << "area " << area << " " << object.kind << " at " << object.world._41 << ", "
                                 << object.world._43;
            EXPECT_LE(drop, high) << "area " << area << " " << object.kind << " at " << object.world._41 << ", "
                                  << object.world._43;
        }
    }
}

}  // namespace
