#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "stage/StageFile.h"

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
        EXPECT_EQ(areas[area].skies, (std::vector<std::int32_t>{area}));

        std::vector<StageFile::ObjectRecord> objects =
            StageFile::ParseObjects(ReadData(StageFile::ObjectsPath(area)), "objects", messages);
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

}  // namespace
