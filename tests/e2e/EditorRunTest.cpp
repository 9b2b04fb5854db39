#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "editor/ObjectEditor.h"
#include "stage/StageFile.h"
#include "world/ObjectFactory.h"

namespace {

// Input for the editor, written step by step: each press or hold starts where the last ended.
class Steps {
public:
    // Each key in turn, a frame apart.
    void Press(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            text += std::to_string(frame) + " press " + key + "\n";
            frame += 2;
        }
    }
    void Hold(const std::string& key, int frames) {
        text += std::to_string(frame) + "-" + std::to_string(frame + frames - 1) + " hold " + key + "\n";
        frame += frames + 1;
    }
    // The frame of the last step's result.
    int Last() const { return frame - 1; }

    std::string text;
    int frame = 5;
};

struct Placed {
    std::string kind;
    std::vector<float> world;
};

// The "placed" list of a state file: every object the stage files hold, by kind and matrix.
std::vector<Placed> PlacedIn(const std::string& state) {
    std::vector<Placed> placed;
    static const std::regex entry("\\{\"kind\":\"(\\w+)\",\"world\":\\[([^\\]]*)\\]\\}");
    for (std::sregex_iterator it(state.begin(), state.end(), entry), end; it != end; ++it) {
        Placed object{(*it)[1], {}};
        std::string values = (*it)[2];
        for (std::size_t at = 0; at < values.size();) {
            std::size_t comma = values.find(',', at);
            object.world.push_back(std::stof(values.substr(at, comma - at)));
            at = comma == std::string::npos ? values.size() : comma + 1;
        }
        placed.push_back(object);
    }
    return placed;
}

// Six decimals, as the stage files hold them, within what a float can say at that size.
bool Close(float a, float b) {
    return std::abs(a - b) <= 1e-6f + 1e-7f * std::abs(a);
}

bool Same(const float* a, const std::vector<float>& b) {
    if (b.size() != 16) return false;
    for (int i = 0; i < 16; ++i) {
        if (!Close(a[i], b[i])) return false;
    }
    return true;
}

// How many white pixels the editor's text left in the band at the top left.
int TextPixels(const std::string& capture) {
    e2e::Picture picture;
    if (!e2e::LoadPicture(capture, picture)) return -1;
    int white = 0;
    for (int y = 50; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            auto p = picture.At(x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    }
    return white;
}

// How many pixels of a rectangle have roughly the colour given (the editor's orange warnings,
// the yellow outline).
int PixelsLike(const std::string& capture, int r, int g, int b, int left, int top, int right, int bottom) {
    e2e::Picture picture;
    if (!e2e::LoadPicture(capture, picture)) return -1;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            auto p = picture.At(x, y);
            count += std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
        }
    }
    return count;
}

// The editor's part of a state file.
std::string EditorState(const std::string& state) {
    std::size_t at = state.find("\"editor\":{");
    return at == std::string::npos ? "" : state.substr(at, state.find(",\"objects\":{", at) - at);
}

bool Asking(const std::string& state) {
    return EditorState(state).find("\"question\":null") == std::string::npos;
}

bool AllSaved(const std::string& state) {
    return EditorState(state).find("\"unsaved\":{\"objects\":false,\"area\":false}") != std::string::npos;
}

// The held object's height above the ground under it.
double HeightAboveGround(const std::string& state) {
    std::string editor = EditorState(state);
    std::vector<double> at = e2e::JsonVector3(editor, "position");
    if (at.size() != 3) return std::nan("");
    return at[1] - e2e::JsonNumber(editor, "ground");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        data = e2e::QuietStageData(dir);
    }
    // The editor on the copy of the data, with states and captures of the given frames.
    void RunEditor(const Steps& steps, const std::vector<int>& states, const std::vector<int>& captures, int frames,
                   bool fromTitle = false) {
        std::vector<std::string> extra = {"--data", data};
        if (!fromTitle) extra.push_back("--editor");
        for (int f : captures) {
            extra.push_back("--capture");
            extra.push_back(std::to_string(f) + ":" + Capture(f));
        }
        ASSERT_EQ(e2e::RunScript(dir, steps.text, states, frames, &log, extra), 0) << log;
    }
    std::string State(int frame) const { return e2e::ReadText(e2e::StatePath(dir, frame)); }
    double Field(int frame, const std::string& key) const { return e2e::JsonNumber(State(frame), key); }
    std::string Capture(int frame) const { return dir + "/f" + std::to_string(frame) + ".png"; }

    std::string dir;
    std::string data;
    std::string log;
};

TEST_F(EditorRun, ObjectsPlacedAndEditedAreSavedAndTheGameFindsThemInTheArea) {
    Steps steps;
    // Dragged with the right button, the camera turns 0.3 degrees a pixel.
    steps.text = "1-2 mouse 640 360\n3 mouse 700 340\n2-3 hold RButton\n";
    steps.Hold("W", 30);  // in from the area's edge
    for (std::size_t i = 0; i < ObjectEditor::CreatableIds().size(); ++i) {
        steps.Hold("D", 8);
        steps.Press({"Space", "C", "4"});  // each one held as it is placed, then let go
    }
    int placing = steps.Last();
    // The last obstacle (B stops there) is moved 10 right and 5 up, turned 30 degrees and grown.
    steps.Press({"2", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "C"});
    steps.Hold("D", 10);
    steps.Hold("Q", 5);
    steps.Hold("Left", 6);
    steps.Hold("X", 3);
    steps.Press({"C"});
    steps.Hold("S", 60);  // back, up and down at it
    steps.Hold("Q", 15);
    steps.Hold("Down", 5);
    int looking = steps.Last();
    steps.Press({"M"});
    int saved = steps.Last();
    steps.Press({"Escape"});
    int title = steps.Last();
    RunEditor(steps, {3, placing, saved, title}, {looking, saved}, title + 1);
    EXPECT_NEAR(Field(3, "cameraYaw"), 18, 1e-3);

    std::string objectsFile = data + "/Stage/Objects/objects0.txt";
    EXPECT_NE(log.find("drizzleborne: Saved " + objectsFile), std::string::npos) << log;
    EXPECT_EQ(Field(saved, "scene"), 4);
    EXPECT_GT(TextPixels(Capture(looking)), 500) << "the object editor's text, see " << Capture(looking);
    // Escape goes back to the title with the world emptied.
    EXPECT_EQ(Field(title, "scene"), 1);
    EXPECT_EQ(Field(title, "obstacles"), 0);
    EXPECT_EQ(Field(title, "changers"), 0);

    std::vector<Placed> before = PlacedIn(State(placing)), edited = PlacedIn(State(saved));
    std::size_t kinds = ObjectEditor::CreatableIds().size();
    ASSERT_EQ(edited.size(), before.size());
    ASSERT_GE(edited.size(), kinds + 4) << "the area's own three houses and Skylid stay";
    for (std::uint32_t id : ObjectEditor::CreatableIds()) {
        std::string kind(ObjectFactory::NameOf(id));
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const Placed& p) { return p.kind == kind; })) << kind;
    }
    const Placed* grown = nullptr;
    for (const Placed& object : edited) {
        if (std::abs(object.world[0] * object.world[0] + object.world[2] * object.world[2] - 1.331f * 1.331f) < 1e-3f) {
            grown = &object;
        }
    }
    ASSERT_NE(grown, nullptr) << State(saved);
    float turn = 6 * 0.087265f;
    EXPECT_NEAR(grown->world[0], 1.331f * std::cos(turn), 1e-3f);
    EXPECT_NEAR(grown->world[2], -1.331f * std::sin(turn), 1e-3f);
    EXPECT_NEAR(grown->world[5], 1.331f, 1e-3f);

    // The file holds every one of them to six decimals.
    std::vector<StageFile::ObjectRecord> file = StageFile::ReadObjects(objectsFile, std::cerr).objects;
    ASSERT_EQ(file.size(), edited.size());
    for (const Placed& object : edited) {
        EXPECT_EQ(std::count_if(file.begin(), file.end(),
                                [&](const auto& r) { return r.kind == object.kind && Same(&r.world._11, object.world); }),
                  1)
            << object.kind;
    }

    // A play of the area starts with the same objects where the editor left them.
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {198}, 198, &log, {"--data", data}), 0) << log;
    ASSERT_EQ(Field(198, "scene"), 2);
    std::vector<Placed> played = PlacedIn(State(198));
    ASSERT_EQ(played.size(), edited.size()) << State(198);
    for (const Placed& object : edited) {
        EXPECT_EQ(std::count_if(played.begin(), played.end(),
                                [&](const Placed& p) { return p.kind == object.kind && Same(p.world.data(), object.world); }),
                  1)
            << object.kind;
    }
    // The game's own data is untouched.
    EXPECT_EQ(e2e::ReadText(std::string(DRIZZLE_DATA_DIR) + "/Stage/Objects/objects0.txt").find("mobHouse,1.331"),
              std::string::npos);
}

TEST_F(EditorRun, TheStageEditorAddsAndEditsMarkersSavesReloadsAndSwitchesAreasAndSkies) {
    Steps steps;
    steps.Press({"F"});
    int stageMode = steps.Last();
    steps.Hold("Down", 10);  // looking down at where the new markers go
    // A new changer where the eye looks, held at once: moved 20 on, raised 20, grown, and
    // leading to area 2, entrance 1.
    steps.Press({"Space"});
    int changerPlaced = steps.Last();
    steps.Hold("W", 20);
    steps.Hold("Q", 20);
    steps.Hold("X", 5);
    steps.Press({"4", "6", "6"});
    int changerHeld = steps.Last();
    steps.Press({"C"});
    // A new entrance, moved 15 to the right, raised, turned, with id 3.
    steps.Press({"2", "Space"});
    int entrancePlaced = steps.Last();
    steps.Hold("D", 15);
    steps.Hold("Q", 20);
    steps.Hold("Left", 9);
    steps.Press({"4", "4", "4"});
    int entranceHeld = steps.Last();
    steps.Press({"C", "M"});
    int saved = steps.Last();
    steps.Press({"P"});
    int cleared = steps.Last();
    steps.Press({"L"});
    int askedReload = steps.Last();
    steps.Press({"L"});  // again: read the file without saving the clear
    int reloaded = steps.Last();
    // The sky one up, then the next area (the sky is not saved: it asks), then back.
    steps.Press({"2", "X"});
    int sky = steps.Last();
    steps.Press({"2", "X"});
    int askedArea = steps.Last();
    steps.Press({"X"});
    int nextArea = steps.Last();
    steps.Press({"1", "Z"});
    int backArea = steps.Last();
    RunEditor(steps,
              {stageMode, changerPlaced, changerHeld, entrancePlaced, entranceHeld, saved, cleared, askedReload, reloaded,
               sky, askedArea, nextArea, backArea},
              {changerHeld, entranceHeld, sky}, backArea + 1);

    EXPECT_NE(log.find("drizzleborne: Saved " + data + "/Stage/Area/area0.txt"), std::string::npos) << log;
    EXPECT_EQ(Field(stageMode, "changers"), 1);
    EXPECT_EQ(Field(stageMode, "entrances"), 2);
    EXPECT_EQ(Field(saved, "changers"), 2);
    EXPECT_EQ(Field(saved, "entrances"), 3);
    EXPECT_TRUE(AllSaved(State(saved)));
    EXPECT_EQ(Field(cleared, "changers"), 0);
    EXPECT_EQ(Field(cleared, "entrances"), 0);
    EXPECT_TRUE(Asking(State(askedReload)));
    EXPECT_EQ(Field(askedReload, "changers"), 0) << "nothing read yet";
    EXPECT_FALSE(Asking(State(reloaded)));
    EXPECT_EQ(Field(reloaded, "changers"), 2);
    EXPECT_EQ(Field(reloaded, "entrances"), 3);
    EXPECT_EQ(Field(sky, "sky"), 1);
    EXPECT_TRUE(Asking(State(askedArea)));
    EXPECT_EQ(Field(askedArea, "area"), 0);
    EXPECT_EQ(Field(nextArea, "area"), 1);
    EXPECT_TRUE(AllSaved(State(nextArea)));
    EXPECT_EQ(Field(backArea, "area"), 0);
    EXPECT_EQ(Field(backArea, "obstacles"), 3) << "area 0's houses are back";
    EXPECT_EQ(Field(backArea, "sky"), 0) << "the sky as it was saved";
    for (int frame : {changerHeld, entranceHeld, sky}) {
        EXPECT_GT(TextPixels(Capture(frame)), 500) << "the stage editor's text, see " << Capture(frame);
    }

    // New ones stand where the eye looked, at the stage's own heights, and keep their height
    // above the ground as they move.
    EXPECT_NEAR(HeightAboveGround(State(changerPlaced)), 6, 1e-3);
    EXPECT_NEAR(HeightAboveGround(State(changerHeld)), 26, 1e-3);
    EXPECT_NEAR(HeightAboveGround(State(entrancePlaced)), 2, 1e-3);
    EXPECT_NEAR(HeightAboveGround(State(entranceHeld)), 22, 1e-3);
    std::vector<double> changerAt = e2e::JsonVector3(EditorState(State(changerPlaced)), "position");
    std::vector<double> entranceAt = e2e::JsonVector3(EditorState(State(entrancePlaced)), "position");
    ASSERT_EQ(changerAt.size(), 3u);
    ASSERT_EQ(entranceAt.size(), 3u);

    std::ostringstream quiet;
    StageFile::AreaRecords area = StageFile::ReadArea(data + "/Stage/Area/area0.txt", quiet);
    ASSERT_EQ(area.changers.size(), 2u);
    ASSERT_EQ(area.entrances.size(), 3u);
    EXPECT_EQ(area.skies, std::vector<std::int32_t>{0});
    // Saved in the file's order: the area's own first, the new ones after them.
    EXPECT_EQ(area.changers[0].destinationArea, 1);
    EXPECT_EQ(area.entrances[0].id, 0);
    EXPECT_EQ(area.entrances[1].id, 1);
    const StageFile::ChangerRecord& changer = area.changers[1];
    EXPECT_EQ(changer.destinationArea, 2);
    EXPECT_EQ(changer.destinationEntrance, 1);
    EXPECT_NEAR(changer.world._11, 20 * std::pow(1.1f, 5), 1e-3f);
    EXPECT_NEAR(changer.world._41, changerAt[0], 1e-4);
    EXPECT_NEAR(changer.world._43, changerAt[2] + 20, 1e-4);
    const StageFile::EntranceRecord& entrance = area.entrances[2];
    EXPECT_EQ(entrance.id, 3);
    EXPECT_NEAR(entrance.world._41, entranceAt[0] + 15, 1e-4);
    EXPECT_NEAR(entrance.world._43, entranceAt[2], 1e-4);
    EXPECT_NEAR(entrance.world._11, std::cos(9 * 0.087265f), 1e-4f);
}

// From the title F2 opens the editor. An area switch with changes asks on screen, once: the same
// key again switches, and the changes are gone, the file as it was.
TEST_F(EditorRun, TheTitleLeadsIntoTheEditorWhereAnAreaSwitchWithChangesAsksOnce) {
    std::string objectsFile = data + "/Stage/Objects/objects0.txt";
    std::string before = e2e::ReadText(objectsFile);
    Steps steps;
    steps.frame = 20;
    steps.Press({"F2"});
    int editor = steps.Last();
    steps.Hold("Down", 12);
    steps.Press({"4", "4", "4", "4", "Space", "F1"});  // a house, held, and the keys on screen
    int placed = steps.Last();
    steps.Press({"F", "2", "2", "2", "X"});
    int asked = steps.Last();
    steps.Press({"X"});
    int switched = steps.Last();
    steps.Press({"Escape"});
    int title = steps.Last();
    RunEditor(steps, {editor - 2, editor, placed, asked, switched, title}, {placed, asked}, title + 1, true);

    EXPECT_EQ(Field(editor - 2, "scene"), 1);
    EXPECT_EQ(Field(editor, "scene"), 4);
    EXPECT_EQ(Field(editor, "area"), 0);
    EXPECT_FALSE(Asking(State(placed)));
    EXPECT_FALSE(AllSaved(State(placed)));
    EXPECT_NEAR(HeightAboveGround(State(placed)), 0, 1e-3) << "a house stands on the ground";
    EXPECT_NE(EditorState(State(placed)).find("\"help\":true"), std::string::npos);
    // The held house's box is drawn in the world, over the ground, in yellow.
    EXPECT_GT(PixelsLike(Capture(placed), 255, 224, 64, 0, 0, 590, 720), 300) << "the outline, see " << Capture(placed);
    EXPECT_GT(TextPixels(Capture(placed)), 500);

    ASSERT_TRUE(Asking(State(asked)));
    EXPECT_EQ(Field(asked, "area"), 0);
    EXPECT_NE(EditorState(State(asked)).find("X again: go to the other area without saving"), std::string::npos)
        << EditorState(State(asked));
    // The question's frame, in the warning colour, at the middle of the screen.
    EXPECT_GT(PixelsLike(Capture(asked), 255, 144, 96, 240, 200, 1040, 520), 1000) << "the question, see " << Capture(asked);
    EXPECT_EQ(Field(switched, "area"), 1);
    EXPECT_TRUE(AllSaved(State(switched)));
    EXPECT_EQ(e2e::ReadText(objectsFile), before) << "nothing was saved";
    EXPECT_EQ(Field(title, "scene"), 1);
}

// A line the designer broke is told on screen as the editor opens, and stays in the file, in its
// place, over two saves and in the backup; the game reads past it.
TEST_F(EditorRun, ABrokenLineSurvivesTwoSavesAndIsToldOnScreen) {
    std::string objectsFile = data + "/Stage/Objects/objects0.txt";
    std::vector<std::string> original = Lines(e2e::ReadText(objectsFile));
    ASSERT_EQ(original.size(), 4u);
    const std::string broken = "mobHouse,1,0,0,0,0";
    std::string typo = original[1];
    typo.replace(typo.find(",-115,"), 6, ",-1l5,");
    e2e::ReplaceText(objectsFile, original[0] + "\n" + broken + "\n" + typo + "\n" + original[2] + "\n" + original[3] + "\n");
    Steps steps;
    steps.Press({"M"});
    int first = steps.Last();
    steps.Press({"M"});
    int second = steps.Last();
    RunEditor(steps, {3, first, second}, {3}, second + 1);

    std::string report = EditorState(State(3));
    EXPECT_NE(report.find("Stage/Objects/objects0.txt:2: line skipped: mobHouse needs 17 fields, found 6"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Stage/Objects/objects0.txt:3: line skipped: field 14 \\\"-1l5\\\" has text after its number"),
              std::string::npos)
        << report;
    EXPECT_GT(PixelsLike(Capture(3), 255, 144, 96, 0, 620, 1280, 720), 1000) << "the messages, see " << Capture(3);
    EXPECT_EQ(Field(3, "obstacles"), 2);

    std::string mark(StageFile::kKeptMark);
    for (const std::string& path : {objectsFile, objectsFile + ".bak"}) {
        std::vector<std::string> lines = Lines(e2e::ReadText(path));
        ASSERT_EQ(lines.size(), 5u) << path;
        EXPECT_EQ(lines[1], mark + broken) << path;
        EXPECT_EQ(lines[2], mark + typo) << path;
        EXPECT_EQ(lines[0].substr(0, 9), "mobHouse,") << path;
        EXPECT_EQ(lines[4].substr(0, 7), "skylid,") << path;
    }

    // Read again, it is told again; the game plays the area with the lines that read.
    RunEditor(Steps(), {3}, {}, 4);
    EXPECT_NE(EditorState(State(3)).find("objects0.txt:2: line skipped: mobHouse needs 17 fields, found 6"),
              std::string::npos);
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {198}, 198, &log, {"--data", data}), 0) << log;
    EXPECT_EQ(Field(198, "scene"), 2);
    EXPECT_EQ(Field(198, "obstacles"), 2);
    EXPECT_NE(log.find("objects0.txt:3: line skipped"), std::string::npos) << log;
}

// Every kind placed where the eye looks stands at its kind's height over the ground; a changer
// that leads to an entrance its area lacks is told at the save, which still goes through.
TEST_F(EditorRun, PlacedThingsSitOnTheGroundAndASaveWarnsOfAChangerToNowhere) {
    const std::map<std::string, double> heights = {{"cloud", 30},     {"unMoveCloud", 45}, {"rainyMan", 9},
                                                   {"flyInsect", 12}, {"mobHouse", 0},     {"restPlace", 0},
                                                   {"goalObject", 0}, {"sunMaterial", 6},  {"skylid", 0}};
    Steps steps;
    steps.Hold("Down", 12);
    std::vector<std::pair<std::string, int>> placed;
    for (std::uint32_t id : ObjectEditor::CreatableIds()) {
        steps.Press({"Space"});
        placed.push_back({std::string(ObjectFactory::NameOf(id)), steps.Last()});
        steps.Press({"C"});
        steps.Hold("D", 12);  // on over the hills
        steps.Press({"4"});
    }
    steps.Press({"F", "Space"});
    int changer = steps.Last();
    steps.Press({"4", "4", "4", "C", "M"});
    int saved = steps.Last();
    std::vector<int> states = {changer, saved};
    for (const auto& [kind, frame] : placed) states.push_back(frame);
    RunEditor(steps, states, {saved}, saved + 1);

    for (const auto& [kind, frame] : placed) {
        EXPECT_NEAR(HeightAboveGround(State(frame)), heights.at(kind), 1e-3) << kind;
    }
    EXPECT_NEAR(HeightAboveGround(State(changer)), 6, 1e-3);
    std::string warning = "Warning: changer 1 leads to area 0, entrance 3, which that area does not have";
    EXPECT_NE(EditorState(State(saved)).find(warning), std::string::npos) << EditorState(State(saved));
    EXPECT_NE(log.find("drizzleborne: " + warning), std::string::npos);
    EXPECT_GT(PixelsLike(Capture(saved), 255, 144, 96, 0, 620, 1280, 720), 500) << "the warning, see " << Capture(saved);
    std::ostringstream quiet;
    StageFile::AreaRecords area = StageFile::ReadArea(data + "/Stage/Area/area0.txt", quiet);
    ASSERT_EQ(area.changers.size(), 2u) << "saved all the same";
    EXPECT_NEAR(area.changers[1].world._11, 20, 1e-6);
}

// Undone, each kind of edit leaves the files as they were saved: nothing unsaved, and the last
// saves, made after undoing, are the very first one.
TEST_F(EditorRun, UndoAfterEachKindOfEditGivesBackTheSavedFiles) {
    Steps steps;
    auto undo = [&] {
        steps.text += std::to_string(steps.frame) + "-" + std::to_string(steps.frame + 2) + " hold Control\n" +
                      std::to_string(steps.frame + 1) + " press Z\n";
        steps.frame += 4;
    };
    std::vector<std::pair<std::string, int>> undone;
    steps.Hold("Down", 12);
    steps.Press({"M"});
    auto edit = [&](const std::string& name, std::initializer_list<const char*> keys, const char* hold, int frames) {
        steps.Press({"F", "F"});
        steps.Press(keys);
        if (hold != nullptr) steps.Hold(hold, frames);
        undo();
        undone.push_back({"objects " + name, steps.Last()});
        steps.Press({"M"});
    };
    edit("create", {"Space"}, nullptr, 0);
    edit("delete", {"2", "0"}, nullptr, 0);
    edit("move", {"2", "C"}, "W", 10);
    edit("turn", {"2", "C"}, "Left", 6);
    edit("scale", {"2", "C"}, "X", 4);
    edit("tilt", {"2", "C"}, "Up", 3);
    edit("clear", {"P"}, nullptr, 0);
    steps.Press({"F", "M"});
    auto mark = [&](const std::string& name, std::initializer_list<const char*> keys, const char* hold, int frames) {
        steps.Press(keys);
        if (hold != nullptr) steps.Hold(hold, frames);
        undo();
        undone.push_back({"area " + name, steps.Last()});
        steps.Press({"1", "2", "M"});
    };
    mark("create", {"Space"}, nullptr, 0);
    mark("move", {"B", "C"}, "D", 8);
    mark("turn", {"B", "C"}, "Right", 4);
    mark("scale", {"B", "C"}, "X", 3);
    mark("lead elsewhere", {"B", "C", "6"}, nullptr, 0);
    mark("delete", {"B", "0"}, nullptr, 0);
    mark("clear", {"P"}, nullptr, 0);
    int end = steps.Last();
    std::vector<int> states = {end};
    for (const auto& [name, frame] : undone) states.push_back(frame);
    std::map<std::string, std::string> originals;
    for (const char* file : {"/Stage/Objects/objects0.txt", "/Stage/Area/area0.txt"}) {
        originals[file] = e2e::ReadText(data + file);
    }
    RunEditor(steps, states, {}, end + 1);

    for (const auto& [name, frame] : undone) {
        EXPECT_TRUE(AllSaved(State(frame))) << name << ": " << EditorState(State(frame));
    }
    for (const auto& [file, was] : originals) {
        std::ostringstream quiet;
        std::string first = file.find("Objects") != std::string::npos
                                ? StageFile::FormatObjects(StageFile::ParseObjects(was, file, quiet))
                                : StageFile::FormatArea(StageFile::ParseArea(was, file, quiet));
        std::string now = e2e::ReadText(data + file);
        EXPECT_EQ(now, first) << file;
        EXPECT_EQ(e2e::ReadText(data + file + ".bak"), first) << file;
    }
}

// A save writes the lines in the order the file had, whatever it was, so that a diff shows only
// what changed; the game reads the saved file in that order.
TEST_F(EditorRun, ASaveKeepsTheFilesOrderAndTheGameReadsItAsWritten) {
    std::vector<std::string> quiet = Lines(e2e::ReadText(data + "/Stage/Objects/objects0.txt"));
    const std::string cloud = "cloud,1,0,0,0,0,1,0,0,0,0,1,0,-40,34.273754,-40,1";
    const std::string sun = "sunMaterial,3,0,0,0,0,3,0,0,0,0,3,0,-27,6.994164,-190,1";
    // The Skylid, a house, a sun ball, a house, a cloud, a house: every group in turn.
    std::vector<std::string> mixed = {quiet[3], quiet[0], sun, quiet[1], cloud, quiet[2]};
    std::string text;
    for (const std::string& line : mixed) text += line + "\n";
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", text);
    std::vector<std::string> area = Lines(e2e::ReadText(data + "/Stage/Area/area0.txt"));
    ASSERT_EQ(area.size(), 4u);
    const std::vector<std::string> areaOrder = {area[3], area[1], area[0], area[2]};
    e2e::ReplaceText(data + "/Stage/Area/area0.txt", areaOrder[0] + "\n" + areaOrder[1] + "\n" + areaOrder[2] + "\n" + areaOrder[3] + "\n");

    Steps steps;
    steps.Press({"M", "F", "M", "F"});  // each file as the editor writes it
    int first = steps.Last();
    steps.Press({"2", "B", "C"});  // the second house
    steps.Hold("W", 5);
    steps.Press({"C", "M", "L", "M"});  // saved, read again, saved again
    int saved = steps.Last();
    RunEditor(steps, {first, saved}, {}, saved + 1);
    std::vector<std::string> before = Lines(e2e::ReadText(data + "/Stage/Objects/objects0.txt.bak"));
    std::vector<std::string> after = Lines(e2e::ReadText(data + "/Stage/Objects/objects0.txt"));
    ASSERT_EQ(after.size(), mixed.size());
    ASSERT_EQ(before.size(), mixed.size());
    int changed = 0;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        EXPECT_EQ(after[i].substr(0, after[i].find(',')), mixed[i].substr(0, mixed[i].find(','))) << i;
        changed += after[i] != before[i] ? 1 : 0;
    }
    EXPECT_EQ(changed, 0) << "the second save, after L, writes what the first wrote";
    std::vector<std::string> areaSaved = Lines(e2e::ReadText(data + "/Stage/Area/area0.txt"));
    ASSERT_EQ(areaSaved.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(areaSaved[i].substr(0, areaSaved[i].find(',')), areaOrder[i].substr(0, areaOrder[i].find(','))) << i;
    }
    EXPECT_EQ(areaSaved[0].substr(areaSaved[0].rfind(',')), ",1") << "entrance 1 first, as it was";

    // The game registers them in the file's order: the houses of the play in their lines' order.
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {198}, 198, &log, {"--data", data}), 0) << log;
    ASSERT_EQ(Field(198, "scene"), 2);
    std::vector<Placed> played = PlacedIn(State(198));
    std::vector<StageFile::ObjectRecord> file =
        StageFile::ReadObjects(data + "/Stage/Objects/objects0.txt", std::cerr).objects;
    std::vector<const StageFile::ObjectRecord*> houses;
    for (const auto& record : file) {
        if (record.kind == "mobHouse") houses.push_back(&record);
    }
    std::vector<const Placed*> playedHouses;
    for (const Placed& object : played) {
        if (object.kind == "mobHouse") playedHouses.push_back(&object);
    }
    ASSERT_EQ(playedHouses.size(), houses.size());
    for (std::size_t i = 0; i < houses.size(); ++i) EXPECT_TRUE(Same(&houses[i]->world._11, playedHouses[i]->world)) << i;
}

}  // namespace
