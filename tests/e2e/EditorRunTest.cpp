#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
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

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        data = e2e::QuietStageData(dir);
    }
    // The editor on the copy of the data, with states and captures of the given frames.
    void RunEditor(const Steps& steps, const std::vector<int>& states, const std::vector<int>& captures, int frames) {
        std::vector<std::string> extra = {"--editor", "--data", data};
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
        steps.Press({"Space", "4"});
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
    std::vector<StageFile::ObjectRecord> file = StageFile::ReadObjects(objectsFile);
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
    // A new changer, raised out of the ground 20 ahead and grown, leading to area 2, entrance 1.
    steps.Press({"Space", "B", "C"});
    steps.Hold("W", 20);
    steps.Hold("Q", 20);
    steps.Hold("X", 5);
    steps.Press({"4", "6", "6"});
    int changerHeld = steps.Last();
    steps.Press({"C"});
    // A new entrance (the shared index moves on to it), raised 15 to the right, turned, with id 3.
    steps.Press({"2", "Space", "B", "C"});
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
    int reloaded = steps.Last();
    // The sky one up, then the next area, then back.
    steps.Press({"2", "X"});
    int sky = steps.Last();
    steps.Press({"2", "X"});
    int nextArea = steps.Last();
    steps.Press({"1", "Z"});
    int backArea = steps.Last();
    RunEditor(steps, {stageMode, saved, cleared, reloaded, sky, nextArea, backArea}, {changerHeld, entranceHeld, sky},
              backArea + 1);

    EXPECT_NE(log.find("drizzleborne: Saved " + data + "/Stage/Area/area0.txt"), std::string::npos) << log;
    EXPECT_EQ(Field(stageMode, "changers"), 1);
    EXPECT_EQ(Field(stageMode, "entrances"), 2);
    EXPECT_EQ(Field(saved, "changers"), 2);
    EXPECT_EQ(Field(saved, "entrances"), 3);
    EXPECT_EQ(Field(cleared, "changers"), 0);
    EXPECT_EQ(Field(cleared, "entrances"), 0);
    EXPECT_EQ(Field(reloaded, "changers"), 2);
    EXPECT_EQ(Field(reloaded, "entrances"), 3);
    EXPECT_EQ(Field(sky, "sky"), 1);
    EXPECT_EQ(Field(nextArea, "area"), 1);
    EXPECT_EQ(Field(backArea, "area"), 0);
    EXPECT_EQ(Field(backArea, "obstacles"), 3) << "area 0's houses are back";
    for (int frame : {changerHeld, entranceHeld, sky}) {
        EXPECT_GT(TextPixels(Capture(frame)), 500) << "the stage editor's text, see " << Capture(frame);
    }

    StageFile::AreaRecords area = StageFile::ReadArea(data + "/Stage/Area/area0.txt");
    ASSERT_EQ(area.changers.size(), 2u);
    ASSERT_EQ(area.entrances.size(), 3u);
    EXPECT_EQ(area.skies, std::vector<std::int32_t>{0});
    // Saved from the last to the first: the new ones lead.
    const StageFile::ChangerRecord& changer = area.changers[0];
    EXPECT_EQ(changer.destinationArea, 2);
    EXPECT_EQ(changer.destinationEntrance, 1);
    EXPECT_NEAR(changer.world._11, std::pow(1.1f, 5), 1e-4f);
    EXPECT_NEAR(changer.world._42, 20, 1e-4f);
    EXPECT_NEAR(changer.world._43, 20, 1e-4f);
    const StageFile::EntranceRecord& entrance = area.entrances[0];
    EXPECT_EQ(entrance.id, 3);
    EXPECT_NEAR(entrance.world._41, 15, 1e-4f);
    EXPECT_NEAR(entrance.world._42, 20, 1e-4f);
    EXPECT_NEAR(entrance.world._11, std::cos(9 * 0.087265f), 1e-4f);
}

}  // namespace
