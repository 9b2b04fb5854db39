/*
 * Checks the warnings a save puts in the report: a second resting place, an area without entrance
 * 0 and a changer leading to an entrance its area lacks. Two tests save by key presses and read
 * the report through Warned, while the one between them hands records straight to
 * SaveWarnings::ForArea. A warning does not stop the save, so the key-driven tests check that too.
 */
#include <gtest/gtest.h>

#include <string>

#include "EditorDesk.h"
#include "editor/SaveWarnings.h"

namespace editor_test {
namespace {

using SaveWarningsTest = EditorDesk;

std::vector<std::string> Warned(const EditReport& report) {
    std::vector<std::string> lines;
    for (const EditReport::Line& line : report.Lines()) {
        // The "Saved" line is not marked as a problem, so a save without warnings gives an empty
        // list.
        if (line.problem) lines.push_back(line.text);
    }
    return lines;
}

// A stage that can't work is told at the save, on screen, and saved all the same.
TEST_F(SaveWarningsTest, ASecondRestingPlaceIsToldAndSaved) {
    while (Objects().createIds[Objects().createIndex] != 0x80400002) Press({"4"});
    Press({"Space", "C", "M"});
    EXPECT_TRUE(Warned(edit->report).empty()) << "one is what the tutorial wants";
    Press({"Space", "C", "M"});
    ASSERT_EQ(Warned(edit->report).size(), 1u);
    EXPECT_EQ(Warned(edit->report)[0].rfind("Warning: 2 resting places", 0), 0u) << Warned(edit->report)[0];
    EXPECT_FALSE(Objects().LastSave().LastFailed());
    // The house already in the file and the two resting places.
    EXPECT_EQ(StageFile::ReadObjects("Stage/Objects/objects0.txt", std::cerr).objects.size(), 3u);
}

// Other areas as their files hold them: area 1 has no entrance, area 2 has entrance 3.
TEST_F(SaveWarningsTest, AnAreaWithoutEntranceZeroOrAChangerToAMissingEntrance) {
    D3DXMATRIX at;
    D3DXMatrixIdentity(&at);
    struct Case {
        std::int32_t entrance;  // the one entrance of area 0
        std::int32_t area, to;  // where its one changer leads
        std::vector<std::string> warnings;
    };
    const std::string noZero =
        "Warning: area 0 has no entrance 0, where a play starts and where a changer leads unless told otherwise";
    auto nowhere = [](int area, int entrance) {
        return "Warning: changer 0 leads to area " + std::to_string(area) + ", entrance " + std::to_string(entrance) +
               ", which that area does not have";
    };
    // Area 0 is judged by the records passed in, not by its file: with entrance 1 as its only one,
    // a changer to area 0, entrance 0 draws both warnings, noZero first.
    const Case cases[] = {
        {0, 2, 3, {}},
        {0, 0, 0, {}},
        {0, 1, 0, {nowhere(1, 0)}},
        {0, 0, 5, {nowhere(0, 5)}},
        {0, 7, 0, {nowhere(7, 0)}},
        {1, 0, 1, {noZero}},
        {1, 0, 0, {noZero, nowhere(0, 0)}},
    };
    for (const Case& c : cases) {
        StageFile::AreaRecords records{{1}, {{at, c.area, c.to}}, {{at, c.entrance}}, {}};
        EXPECT_EQ(SaveWarnings::ForArea(0, records), c.warnings) << c.entrance << " " << c.area << " " << c.to;
    }
}

TEST_F(SaveWarningsTest, TheStageEditorTellsThemAtTheSaveAndSavesAllTheSame) {
    Press({"F", "M"});
    EXPECT_EQ(Warned(edit->report),
              std::vector<std::string>{"Warning: changer 0 leads to area 1, entrance 0, which that area does not have"});
    EXPECT_FALSE(Markers().LastSave().LastFailed());
    EXPECT_EQ(edit->report.Lines()[0].text, "Saved Stage/Area/area0.txt");
    Write("Stage/Area/area1.txt", "sphere,2\nentrance," + Placement(1, 0, 0, 0) + ",0\n");
    // Nothing in area 0 has changed; the warning goes because the save looks at area 1's file
    // afresh.
    Press({"M"});
    EXPECT_TRUE(Warned(edit->report).empty());
}

}  // namespace
}  // namespace editor_test
