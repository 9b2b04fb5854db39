#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "RunFixture.h"

namespace {

// The first minutes of a play as a new player meets them: what the camera shows at the start
// and when a cloud comes between it and the boy, and the hints, each at its moment.
class FirstMinutes : public e2e::RunFixture {
protected:
    bool Hint(int frame, const std::string& name) const {
        return State(frame).find("\"hint\":\"" + name + "\"") != std::string::npos;
    }
    bool NoHintSoFar(int frame) const {
        std::string state = State(frame);
        return state.find("\"hint\":null") != std::string::npos && state.find("\"hintsShown\":[]") != std::string::npos;
    }
    // Pixels of the boy's yellow coat in the rectangle (seen through a veil of cloud as well).
    int Coat(int frame, int left, int top, int right, int bottom) const {
        e2e::Picture picture = Captured(frame);
        int n = 0;
        for (int y = top; y < bottom; y += 2) {
            for (int x = left; x < right; x += 2) {
                std::vector<int> p = picture.At(x, y);
                n += p[0] > 140 && p[0] > p[2] + 60 && p[1] > p[2] + 30 ? 1 : 0;
            }
        }
        return n;
    }
    // Light letters in the hint line's band, above the HUD.
    int HintLetters(int frame) const {
        e2e::Picture picture = Captured(frame);
        int n = 0;
        for (int y = 572; y < 616; ++y) {
            for (int x = 100; x < 1180; ++x) {
                std::vector<int> p = picture.At(x, y);
                n += p[0] > 225 && p[1] > 215 && p[2] > 180 ? 1 : 0;
            }
        }
        return n;
    }
    std::vector<std::string> Captures(const std::vector<int>& frames) const {
        std::vector<std::string> args;
        for (int f : frames) {
            args.push_back("--capture");
            args.push_back(std::to_string(f) + ":" + Capture(f));
        }
        return args;
    }
};

// Enter on the title and nothing else: at frame 400 the boy stands whole in the middle of the
// picture under the shelter's roof, the path, the fields and the sky ahead of him, and the first
// hint tells him to pick up the Skylid lying beside the way.
TEST_F(FirstMinutes, APlainStartShowsTheBoyAndTheWayAhead) {
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n", {400}, 400, &log, Captures({400})), 0) << log;
    EXPECT_EQ(Field(400, "scene"), 2);
    EXPECT_TRUE(Hint(400, "pickUp")) << State(400);
    EXPECT_GT(Coat(400, 560, 300, 720, 560), 1500) << "his coat in the middle: " << Capture(400);
    EXPECT_LT(Coat(400, 0, 0, 1280, 250), 50) << "and not at the top of the picture, where his head was";
    // Beyond him, under the roof's edge: the grey sky and the landscape, brighter than the roof.
    EXPECT_GT(e2e::MeanBrightness(Capture(400), 400, 250, 880, 330), e2e::MeanBrightness(Capture(400), 0, 0, 1280, 60) + 40);
    EXPECT_GT(HintLetters(400), 500) << "the hint's line is on the screen";
}

// He walks out of the shelter without opening the Skylid: the black rain soaks him and the
// hint says which key opens it; he opens it and walks on, and jumps with it open: the glide hint.
TEST_F(FirstMinutes, SteppingOutSoakedTheHintSaysHowToOpenTheSkylidAndThenHowToGlide) {
    std::vector<int> frames;
    for (int f = 220; f <= 900; f += 2) frames.push_back(f);
    std::vector<int> shots;
    for (int f = 260; f <= 900; f += 20) shots.push_back(f);
    const std::string script =
        "10 press Return\n230-300 hold Up\n236-262 hold Left\n600 press X\n640-700 hold Up\n650 press Space\n";
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, script, frames, 900, &log, Captures(shots)), 0) << log;
    int pickedUp = 0, soaked = 0, openHint = 0, opened = 0, glideHint = 0;
    for (int f : frames) {
        auto state = static_cast<unsigned>(Field(f, "state"));
        if (pickedUp == 0 && (state & 0xF000)) pickedUp = f;
        if (soaked == 0 && (state & 0x8)) soaked = f;
        if (openHint == 0 && Hint(f, "open")) openHint = f;
        if (opened == 0 && (state & 0x2000)) opened = f;
        if (glideHint == 0 && Hint(f, "glide")) glideHint = f;
    }
    ASSERT_GT(pickedUp, 0) << "he picked up the Skylid on his way out";
    ASSERT_GT(soaked, pickedUp) << "the black rain soaked him";
    EXPECT_GE(openHint, soaked) << "the open hint came with the soaking";
    EXPECT_LE(openHint, soaked + 24) << "once the pick-up line, done with, had faded";
    ASSERT_GT(opened, openHint);
    EXPECT_GT(glideHint, opened) << "jumping with it open, he glided";
    // Each showed once: neither comes back after it has gone.
    for (int f : frames) {
        if (f > openHint + 450) {
            EXPECT_FALSE(Hint(f, "open")) << f;
        }
    }
    for (int shot : shots) {
        if (Hint(shot, "open")) {
            EXPECT_GT(HintLetters(shot), 500) << Capture(shot);
            break;
        }
    }
}

// Made-up areas put each remaining hint's moment at the boy's start, with the Skylid at his
// feet: a rain cloud come down low over the path, a rain-man ahead. With --no-hints none shows.
TEST_F(FirstMinutes, TheCloudAndRainManHintsComeAtTheirMomentsAndNoneWithHintsOff) {
    const struct {
        const char* hint;
        const char* objects;
        const char* script;
    } cases[] = {
        {"swing", "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-258,1\ncloud,1,0,0,0,0,1,0,0,0,0,1,0,6,10,-245,1\n",
         "10 press Return\n"},
        {"guard", "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-258,1\nrainyMan,1,0,0,0,0,1,0,0,0,0,1,0,0,16,-215,1\n",
         "10 press Return\n"},
    };
    for (const auto& c : cases) {
        for (bool hints : {true, false}) {
            SCOPED_TRACE(std::string(c.hint) + (hints ? "" : ", hints off"));
            std::string run = dir + "/" + c.hint + (hints ? "" : "-off");
            std::filesystem::create_directories(run);
            std::string data = e2e::LinkedData(run);
            e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", c.objects);
            std::vector<int> frames;
            for (int f = 200; f <= 320; f += 4) frames.push_back(f);
            std::vector<std::string> extra = {"--data", data, "--capture", "300:" + run + "/f300.png"};
            if (!hints) extra.push_back("--no-hints");
            std::string log;
            ASSERT_EQ(e2e::RunScript(run, c.script, frames, 320, &log, extra), 0) << log;
            bool shown = false;
            for (int f : frames) {
                std::string state = e2e::ReadText(e2e::StatePath(run, f));
                shown |= state.find(std::string("\"hint\":\"") + c.hint + "\"") != std::string::npos;
                if (!hints) {
                    EXPECT_NE(state.find("\"hintsShown\":[]"), std::string::npos) << f;
                }
            }
            EXPECT_EQ(shown, hints);
        }
    }
}

// No resting place; a big white cloud stands just behind the boy, where the camera looks from.
// While it is between them it fades and the boy shows through it; once the camera has turned
// away from it (D held) it comes back.
TEST_F(FirstMinutes, ACloudBetweenTheCameraAndTheBoyFadesWhileItIsThere) {
    std::string data = e2e::LinkedData(dir);
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt",
                     "unMoveCloud,1,0,0,0,0,1,0,0,0,0,1,0,0,14,-295,1\n");
    std::vector<int> frames;
    for (int f = 200; f <= 420; f += 2) frames.push_back(f);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n300-359 hold D\n", frames, 420, &log,
                             {"--data", data, "--capture", "290:" + Capture(290), "--capture", "415:" + Capture(415)}),
              0)
        << log;
    auto faded = [&](int f) { return e2e::JsonNumber(State(f), "seeThrough"); };
    EXPECT_GT(faded(290), 0.9) << "faded while it stands between: " << State(290);
    EXPECT_GT(Coat(290, 560, 300, 720, 560), 800) << "the boy shows through it: " << Capture(290);
    int cleared = 0;
    for (int f : frames) {
        if (f > 300 && cleared == 0 && std::isnan(faded(f))) cleared = f;
    }
    ASSERT_GT(cleared, 300) << "it came back once the camera had turned";
    EXPECT_LT(cleared, 420);
    for (int f : frames) {
        if (f > cleared) {
            EXPECT_TRUE(std::isnan(faded(f))) << "and stays solid, frame " << f;
        }
    }
}

}  // namespace
