/*
 * Pins down the text formats of the stage: area files, objects files and the weather of a sky.
 * Text goes through a parser that sorts good lines into records and reports bad ones to a stream.
 * For areas and objects the parser also notes the order of the lines and keeps the bad ones, and
 * the writers use that to print everything back in its place. Messages are compared word for word
 * in most tests, so a change of wording or of field counting shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "stage/StageFile.h"

namespace {

using namespace StageFile;
using namespace std::string_literals;

// Sixteen numbers, row by row, with no comma at either end, so callers add their own. With the
// kind in front they make the 17 fields of an object line; an entrance adds its id for 18, and a
// changer adds area and entrance for 19.
const std::string kIdentity = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1";

// Uniform scale on the diagonal and the position in the last row, which is the order in which the
// file lists the numbers.
D3DXMATRIX Placement(float scale, float x, float y, float z) {
    return D3DXMATRIX(scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, x, y, z, 1);
}

// The input mixes forms that must all read alike: a line ending in a carriage return, which must
// not spoil the 7 before it, blanks and a tab around the 12, and commas with nothing between them.
// Empty fields are not counted, so the second changer still has exactly its 19.
TEST(StageFileTest, AreaRecordsAreReadInFileOrder) {
    std::ostringstream messages;
    AreaRecords records = ParseArea(
        "sphere,3\n"
        "changer,2,0,0,0,0,2,0,0,0,0,2,0,10,0,40,1,1,0\n"
        "entrance," + kIdentity + ",7\r\n"
        "changer,,4,0,0,0,,0,4,0,0,0,0,4,0,-20.5,1.5,2,1,2,3,,\n"
        "sphere,  12 \t\n",
        "area0.txt", messages);

    EXPECT_EQ(records.skies, (std::vector<std::int32_t>{3, 12}));
    ASSERT_EQ(records.changers.size(), 2u);
    EXPECT_EQ(records.changers[0].world, Placement(2, 10, 0, 40));
    EXPECT_EQ(records.changers[0].destinationArea, 1);
    EXPECT_EQ(records.changers[0].destinationEntrance, 0);
    // Double, leading and trailing commas read like single ones; extra fields are ignored.
    EXPECT_EQ(records.changers[1].world, Placement(4, -20.5f, 1.5f, 2));
    EXPECT_EQ(records.changers[1].destinationArea, 2);
    EXPECT_EQ(records.changers[1].destinationEntrance, 3);
    ASSERT_EQ(records.entrances.size(), 1u);
    EXPECT_EQ(records.entrances[0].id, 7);
    // Records are sorted into one list per kind, which loses how the lines were mixed; this list
    // of kinds is what remembers it.
    EXPECT_EQ(records.lines.kinds, (std::vector<LineKind>{LineKind::Sky, LineKind::Changer, LineKind::Entrance,
                                                          LineKind::Changer, LineKind::Sky}));
    EXPECT_TRUE(records.lines.kept.empty());
    EXPECT_EQ(messages.str(), "");
}

// Each broken line is told once, kept as it was written in its place, and the rest loads.
TEST(StageFileTest, BrokenLinesAreSkippedWithOneMessageEachKeptAndTheRestLoads) {
    struct Case {
        std::string line;
        std::string message;  // empty: a blank line, dropped quietly
    };
    // Fields are numbered from 1 with the kind as the first, and empty ones are left out:
    // "sphere,," has one field, and the x in the first bad changer matrix is field 12. The case
    // with a NUL needs the s suffix on both literals, since a plain literal would be cut off at
    // the NUL when it becomes a string.
    const Case cases[] = {
        {"", ""},
        {",,,", ""},
        {"\r", ""},
        {"Sphere,1", "area.txt:2: line skipped: \"Sphere\" is none of sphere, changer, entrance\n"},
        {"house," + kIdentity + ",1", "area.txt:2: line skipped: \"house\" is none of sphere, changer, entrance\n"},
        {"# the far end of the path", "area.txt:2: line skipped: a comment\n"},
        {"sphere", "area.txt:2: line skipped: sphere needs 2 fields, found 1\n"},
        {"sphere,,", "area.txt:2: line skipped: sphere needs 2 fields, found 1\n"},
        {"sphere,blue", "area.txt:2: line skipped: field 2 \"blue\" is not a number\n"},
        {"sphere,2 apples", "area.txt:2: line skipped: field 2 \"2 apples\" has text after its number\n"},
        {"sphere,99999999999", "area.txt:2: line skipped: field 2 \"99999999999\" is out of range\n"},
        {"changer,1,0,0", "area.txt:2: line skipped: changer needs 19 fields, found 4\n"},
        {"changer," + kIdentity + ",1", "area.txt:2: line skipped: changer needs 19 fields, found 18\n"},
        {"changer,1,0,0,0,0,1,0,0,0,0,x,0,0,0,0,1,1,0", "area.txt:2: line skipped: field 12 \"x\" is not a number\n"},
        {"changer,1,0,0,0,0,1,0,0,0,0,1,0,2O.0,0,0,1,1,0",
         "area.txt:2: line skipped: field 14 \"2O.0\" has text after its number\n"},
        {"changer," + kIdentity + ",1,-", "area.txt:2: line skipped: field 19 \"-\" is not a number\n"},
        {"changer," + kIdentity + ",one,2", "area.txt:2: line skipped: field 18 \"one\" is not a number\n"},
        {"entrance,nan,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0", "area.txt:2: line skipped: field 2 \"nan\" is not a finite number\n"},
        {"entrance,1e999,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0", "area.txt:2: line skipped: field 2 \"1e999\" is not a finite number\n"},
        {"entrance," + kIdentity, "area.txt:2: line skipped: entrance needs 18 fields, found 17\n"},
        // A NUL ends no field early.
        {"entrance," + kIdentity + ",4\0x"s, "area.txt:2: line skipped: field 18 \"4\0x\" has text after its number\n"s},
    };
    for (const Case& c : cases) {
        std::ostringstream messages;
        // The case under test is always the second line, between good ones, which is why every
        // expected message says area.txt:2. The good lines on both sides show that reading goes on
        // after a bad line.
        AreaRecords records = ParseArea("sphere,1\n" + c.line + "\nchanger," + kIdentity + ",2,3\nentrance," +
                                            kIdentity + ",4\nsphere,5\n",
                                        "area.txt", messages);
        EXPECT_EQ(messages.str(), c.message) << c.line;
        EXPECT_EQ(records.skies, (std::vector<std::int32_t>{1, 5})) << c.line;
        ASSERT_EQ(records.changers.size(), 1u) << c.line;
        EXPECT_EQ(records.changers[0].destinationArea, 2);
        ASSERT_EQ(records.entrances.size(), 1u) << c.line;
        EXPECT_EQ(records.entrances[0].id, 4);
        // The order expected when the line leaves no trace, as a blank one does. A broken line
        // adds one Kept entry right after the first sky.
        std::vector<LineKind> order = {LineKind::Sky, LineKind::Changer, LineKind::Entrance, LineKind::Sky};
        if (!c.message.empty()) {
            order.insert(order.begin() + 1, LineKind::Kept);
            EXPECT_EQ(records.lines.kept, std::vector<std::string>{c.line}) << "kept as written";
        }
        EXPECT_EQ(records.lines.kinds, order) << c.line;
    }
}

// Gathers one integer field from all records, chosen by a pointer to member. No records give an
// empty list, which is how a refused line shows in the range test.
template <typename Record>
std::vector<std::int32_t> Collect(const std::vector<Record>& records, std::int32_t Record::*field) {
    std::vector<std::int32_t> values;
    for (const Record& record : records) values.push_back(record.*field);
    return values;
}

// Every integer field takes the whole 32-bit range and nothing beyond it at either end.
TEST(StageFileTest, IntegerFieldsHoldExactlyThe32BitRange) {
    // One integer field of the format: the text that goes before and after the value to make a
    // whole line, and the function that gets the value back out of the parsed records.
    struct Field {
        const char* name;
        std::string before, after;
        int number;  // as the message counts fields
        std::function<std::vector<std::int32_t>(const AreaRecords&)> read;
    };
    const Field fields[] = {
        {"sky", "sphere,", "", 2, [](const AreaRecords& r) { return r.skies; }},
        {"destination area", "changer," + kIdentity + ",", ",0", 18,
         [](const AreaRecords& r) { return Collect(r.changers, &ChangerRecord::destinationArea); }},
        {"destination entrance", "changer," + kIdentity + ",0,", "", 19,
         [](const AreaRecords& r) { return Collect(r.changers, &ChangerRecord::destinationEntrance); }},
        {"entrance id", "entrance," + kIdentity + ",", "", 18,
         [](const AreaRecords& r) { return Collect(r.entrances, &EntranceRecord::id); }},
    };
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;  // none: refused for the reason below
        const char* reason;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // literal. The larger numbers catch two different mistakes: 99999999999 fits 64 bits, and
    // cutting it to 32 would give a believable 1215752191, while the 23-digit ones overflow 64
    // bits as well.
    const Case cases[] = {
        {"2147483647", 2147483647, ""},
        {"-2147483648", -2147483647 - 1, ""},
        {" -7 ", -7, ""},
        {" -7 apples", std::nullopt, "has text after its number"},
        {"2147483648", std::nullopt, "is out of range"},
        {"-2147483649", std::nullopt, "is out of range"},
        {"99999999999", std::nullopt, "is out of range"},
        {"-99999999999", std::nullopt, "is out of range"},
        {"99999999999999999999999", std::nullopt, "is out of range"},
        {"-99999999999999999999999", std::nullopt, "is out of range"},
    };
    for (const Field& field : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field.name) + " " + c.text);
            std::ostringstream messages;
            AreaRecords records = ParseArea(field.before + c.text + field.after + "\n", "area.txt", messages);
            if (c.value) {
                EXPECT_EQ(field.read(records), std::vector<std::int32_t>{*c.value});
                EXPECT_EQ(messages.str(), "");
            } else {
                EXPECT_EQ(field.read(records), std::vector<std::int32_t>{});
                // The message quotes the field as written, blanks included: " -7 apples" keeps its
                // leading blank.
                EXPECT_EQ(messages.str(), "area.txt:1: line skipped: field " + std::to_string(field.number) + " \"" +
                                              c.text + "\" " + c.reason + "\n");
            }
        }
    }
}

TEST(StageFileTest, ObjectLinesKeepTheirKindAsWrittenAndSkipBrokenOnes) {
    const std::string text =
        "mobHouse,2,0,0,0,0,2,0,0,0,0,2,0,10,0,40,1\n"
        "\n"
        "cloud ," + kIdentity + "\n"
        "rainyMan,1,0,0\n"
        "mobHouse," + kIdentity + ",extra,fields\n"
        "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,oops\n";
    std::ostringstream messages;
    ObjectRecords records = ParseObjects(text, "objects1.txt", messages);
    ASSERT_EQ(records.objects.size(), 3u);
    EXPECT_EQ(records.objects[0].kind, "mobHouse");
    EXPECT_EQ(records.objects[0].world, Placement(2, 10, 0, 40));
    EXPECT_EQ(records.objects[1].kind, "cloud ");
    EXPECT_EQ(records.objects[2].kind, "mobHouse");
    EXPECT_EQ(messages.str(),
              "objects1.txt:4: line skipped: rainyMan needs 17 fields, found 4\n"
              "objects1.txt:6: line skipped: field 17 \"oops\" is not a number\n");
    EXPECT_EQ(records.lines.kinds, (std::vector<LineKind>{LineKind::Object, LineKind::Object, LineKind::Kept,
                                                          LineKind::Object, LineKind::Kept}));

    // With the game's kinds, a kind it does not make is a line to mend as well.
    std::ostringstream told;
    // Without the predicate any kind is accepted. With it, the cloud line is refused and becomes
    // the first kept line, ahead of the two that were already broken, and only the two houses
    // load.
    ObjectRecords known = ParseObjects(text, "objects1.txt", told, [](std::string_view kind) { return kind == "mobHouse"; });
    EXPECT_EQ(known.objects.size(), 2u);
    EXPECT_EQ(known.lines.kept[0], "cloud ," + kIdentity);
    EXPECT_NE(told.str().find("objects1.txt:3: line skipped: no kind of object is called \"cloud \"\n"), std::string::npos)
        << told.str();
}

TEST(StageFileTest, WritersPrintSixDecimalsInTheOrderTheFileHad) {
    EXPECT_EQ(FormatArea({{2}, {}, {}, {}}), "sphere,2\n");
    // With no line order given, as for records that were never read from a file, the writer prints
    // skies, then changers, then entrances.
    std::string area = FormatArea({{0}, {{Placement(2, 10, 0, 40), 1, 0}}, {{Placement(1, -20.5f, 0, 0), 3}}, {}});
    const std::string changer =
        "changer,2.000000,0.000000,0.000000,0.000000,0.000000,2.000000,0.000000,0.000000,0.000000,0.000000,"
        "2.000000,0.000000,10.000000,0.000000,40.000000,1.000000,1,0\n";
    const std::string entrance =
        "entrance,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,"
        "1.000000,0.000000,-20.500000,0.000000,0.000000,1.000000,3\n";
    EXPECT_EQ(area, "sphere,0\n" + changer + entrance);
    EXPECT_EQ(FormatObjects({{{"cloud", Placement(1, 0, 0, 0)}}, {}}),
              "cloud,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,"
              "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000\n");

    // An entrance before the changer, a kept line between, the sky last: as they came. A record
    // no line names follows at the end.
    AreaRecords ordered{{4}, {{Placement(2, 10, 0, 40), 1, 0}}, {{Placement(1, -20.5f, 0, 0), 3}, {Placement(1, -20.5f, 0, 0), 3}}, {}};
    // Each entry in the order takes the next unused record of its kind. Keep adds its own entry as
    // well as the text, so the sky has to be pushed after it to come out below the kept line. Only
    // one of the two entrances is named here, so the other is printed last.
    ordered.lines.kinds = {LineKind::Entrance, LineKind::Changer};
    ordered.lines.Keep("changer,1,0,0");
    ordered.lines.kinds.push_back(LineKind::Sky);
    EXPECT_EQ(FormatArea(ordered), entrance + changer + std::string(kKeptMark) + "changer,1,0,0\nsphere,4\n" + entrance);
}

// What the designer broke stays in the file over every save, where it was, and is told again
// each time the file is read; the lines around it read as before.
TEST(StageFileTest, SkippedLinesSurviveSavesInTheirPlace) {
    const std::string objects = "cloud," + kIdentity + "\nmobHouse,1,0,0,0\nskylid," + kIdentity + "\n# mend me\n";
    std::ostringstream first, second, third;
    // The first save may change the text, as it turns 1 into 1.000000 and marks the broken lines.
    // From then on saving must change nothing, so the second result is compared with the first.
    std::string once = FormatObjects(ParseObjects(objects, "objects0.txt", first));
    std::string twice = FormatObjects(ParseObjects(once, "objects0.txt", second));
    EXPECT_EQ(twice, once);
    ObjectRecords read = ParseObjects(twice, "objects0.txt", third);
    // The parser takes the mark off again, so kept lines hold the designer's own text. Were the
    // mark left on, each save would put another in front.
    EXPECT_EQ(read.lines.kept, (std::vector<std::string>{"mobHouse,1,0,0,0", "# mend me"}));
    EXPECT_EQ(read.lines.kinds, (std::vector<LineKind>{LineKind::Object, LineKind::Kept, LineKind::Object, LineKind::Kept}));
    EXPECT_EQ(first.str(),
              "objects0.txt:2: line skipped: mobHouse needs 17 fields, found 5\n"
              "objects0.txt:4: line skipped: a comment\n");
    // The reason is worked out from the text behind the mark; counting the mark's own fields would
    // give mobHouse more than 5.
    EXPECT_EQ(second.str(), first.str()) << "the same reasons, at the same lines";
    EXPECT_EQ(third.str(), first.str());

    // A kept line is a kind no game makes and 16 numbers, so that any reader that takes every
    // objects line for a kind and a matrix reads past it.
    std::string kept = twice.substr(twice.find('\n') + 1);
    kept = kept.substr(0, kept.find('\n'));
    EXPECT_EQ(kept, std::string(kKeptMark) + "mobHouse,1,0,0,0");
    std::vector<std::string> fields;
    // Splits at every comma and keeps empty fields, unlike the parser. Running up to and including
    // the size lets a trailing comma give a last empty field, and the step past the end stops the
    // loop.
    for (std::size_t at = 0; at <= kept.size();) {
        std::size_t comma = std::min(kept.find(',', at), kept.size());
        fields.push_back(kept.substr(at, comma - at));
        at = comma + 1;
    }
    ASSERT_GE(fields.size(), 17u);
    // Field 0 is the made-up kind; the 16 after it stand where a reader expects the matrix.
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(fields[i], "0") << i;

    // Mended, with the mark taken away, it reads again.
    std::ostringstream mended;
    // The first # in the text belongs to the mark on the second line, so the cut leaves just the
    // cloud line, and the mended house makes it two objects.
    ObjectRecords fixed = ParseObjects(twice.substr(0, twice.find('#')) + "mobHouse," + kIdentity + "\n", "o", mended);
    EXPECT_EQ(fixed.objects.size(), 2u);
    EXPECT_EQ(mended.str(), "");
    // A marked line that reads well is still not read: the designer takes the mark away.
    std::ostringstream marked;
    ObjectRecords left = ParseObjects(std::string(kKeptMark) + "mobHouse," + kIdentity + "\n", "o", marked);
    EXPECT_TRUE(left.objects.empty());
    // When the text behind the mark has no fault of its own, the mark itself is given as the
    // reason, so the line is never dropped in silence.
    EXPECT_EQ(marked.str(), "o:1: line skipped: marked #skipped by an earlier save; remove the mark to read it\n");
}

TEST(StageFileTest, WrittenFilesReadBackToSixDecimals) {
    // The values try the limits of six decimals: 1e-7 is too small and is written as zero,
    // -0.000001 is the smallest step that shows, and 0.1234567 has to be rounded to 0.123457.
    D3DXMATRIX odd(0.1234567f, -3.25f, 1e-7f, 0, 1, 2, 3, 0, -4, 5.5f, 6, 0, 123.456789f, -0.000001f, 99999.5f, 1);
    std::ostringstream messages;
    ObjectRecords objects =
        ParseObjects(FormatObjects({{{"rainyMan", odd}, {"mobHouse", odd}}, {}}), "o", messages);
    AreaRecords area = ParseArea(FormatArea({{-1}, {{odd, 4, -2}}, {{odd, 9}}, {}}), "a", messages);
    EXPECT_EQ(messages.str(), "");
    ASSERT_EQ(objects.objects.size(), 2u);
    ASSERT_EQ(area.changers.size(), 1u);
    ASSERT_EQ(area.entrances.size(), 1u);
    EXPECT_EQ(area.skies, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(area.changers[0].destinationArea, 4);
    EXPECT_EQ(area.changers[0].destinationEntrance, -2);
    EXPECT_EQ(area.entrances[0].id, 9);
    for (int i = 0; i < 16; ++i) {
        float expected = odd.m[i / 4][i % 4];
        for (const D3DXMATRIX* read : {&objects.objects[0].world, &objects.objects[1].world, &area.changers[0].world,
                                       &area.entrances[0].world}) {
            // Rounding to six decimals can be off by half of the last one, 5e-7. The second term
            // grows with the value because floats get coarser: near 123 neighbouring floats are
            // already about 7.6e-6 apart.
            EXPECT_NEAR(read->m[i / 4][i % 4], expected, 5e-7f + std::abs(expected) * 1e-7f) << i;
        }
    }
}

// The number is written without padding, and the paths are relative, so the current directory
// decides which stage is read.
TEST(StageFileTest, PathsFollowTheAreaNumber) {
    EXPECT_EQ(AreaPath(0), "Stage/Area/area0.txt");
    EXPECT_EQ(ObjectsPath(12), "Stage/Objects/objects12.txt");
}

}  // namespace

namespace {

// The weather a sky brings: what the file says, a broken line skipped with a message naming
// it, and the plain weather for whatever the file leaves out.
TEST(WeatherFileTest, FogRainAndLightAreReadAndBrokenLinesAreSkipped) {
    // A default weather serves as the reference for each rain value that a case leaves out, so
    // changing that default does not break the table.
    const Weather plain;
    const struct {
        const char* name;
        const char* text;
        bool fog;
        float fogEnd;
        float rainOpacity;
        float lightY;
        int messages;
    } cases[] = {
        {"empty", "", false, 0, plain.rainOpacity, -1, 0},
        {"all three", "fog,0.5,0.6,0.7,100,800\nrain,0.4,1.5\nlight,0.3,-0.8,0.5,0.5,0.4,0.3,0.6,0.6,0.7\n", true, 800, 0.4f,
         -0.8f, 0},
        {"only rain", "rain,0.2,0.7\n", false, 0, 0.2f, -1, 0},
        {"too few fields", "fog,0.5,0.6,0.7,100\nrain,0.4,1.5\n", false, 0, 0.4f, -1, 1},
        {"a colour past 1", "fog,1.5,0.6,0.7,100,800\n", false, 0, plain.rainOpacity, -1, 1},
        {"no number", "rain,thick,1\n", false, 0, plain.rainOpacity, -1, 1},
        {"a light from nowhere", "light,0,0,0,0.5,0.5,0.5,0.6,0.6,0.6\n", false, 0, plain.rainOpacity, -1, 1},
        {"an unknown line is skipped too", "snow,1\nfog,0.1,0.1,0.1,0,50\n", true, 50, plain.rainOpacity, -1, 1},
    };
    for (const auto& c : cases) {
        std::ostringstream messages;
        Weather weather = ParseWeather(c.text, "Weather9.txt", messages);
        EXPECT_EQ(weather.fog, c.fog) << c.name;
        EXPECT_FLOAT_EQ(weather.fogEnd, c.fogEnd) << c.name;
        EXPECT_FLOAT_EQ(weather.rainOpacity, c.rainOpacity) << c.name;
        // The light direction is kept as written and not brought to length 1: (0.3, -0.8, 0.5) is
        // about 0.99 long, so scaling it would give a y near -0.808 and fail here.
        EXPECT_FLOAT_EQ(weather.lightDirection.y, c.lightY) << c.name;
        std::string said = messages.str();
        // Every message ends in one newline, so counting newlines counts messages.
        int lines = static_cast<int>(std::count(said.begin(), said.end(), '\n'));
        EXPECT_EQ(lines, c.messages) << c.name << ": " << said;
        if (c.messages > 0) {
            EXPECT_NE(said.find("Weather9.txt:1"), std::string::npos) << said;
        }
    }
    EXPECT_EQ(WeatherPath(3), "Resources/Mesh/Sky/Weather3.txt");
    std::ostringstream quiet;
    // A file that is absent counts as a normal case, unlike a broken line, so a sky can do without
    // one.
    Weather missing = ReadWeather("/nonexistent/Weather7.txt", quiet);
    EXPECT_FALSE(missing.fog) << "a sky without its file has the plain weather";
    EXPECT_EQ(quiet.str(), "") << "and says nothing";
}

}  // namespace
