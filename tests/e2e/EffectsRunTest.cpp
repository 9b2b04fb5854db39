// Effects in a real play: the swing's strike on a rain-man flashes gold where it hits, under
// the black rain that an objects file may let fall beside the area's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"
#include "RunFixture.h"

namespace {

// The Skylid to pick up where he stands, a rain-man just ahead, and the black rain.
const char* const kObjects =
    "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-255,1\n"
    "rainyMan,1,0,0,0,0,1,0,0,0,0,1,0,0,4,-240,1\n"
    "blackRain,1,0,0,0,0,1,0,0,0,0,1,0,90,0,90,1\n";

// The strike's white-hot gold; the raincoat's yellow is deeper (far less blue).
bool Gold(const std::vector<int>& c) { return c[0] > 225 && c[1] > 195 && c[2] > 95 && c[2] < 225 && c[0] > c[2] + 25; }

class EffectsRun : public e2e::RunFixture {
protected:
    // Gold pixels round the middle of the screen, where he swings.
    int GoldAt(int frame) const {
        e2e::Picture picture = Captured(frame);
        int n = 0;
        for (int y = 200; y < 420; ++y) {
            for (int x = 480; x < 800; ++x) n += Gold(picture.At(x, y)) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(EffectsRun, TheSwingStrikesARainManWithAFlashUnderTheBlackRain) {
    std::string data = e2e::LinkedData(dir);
    e2e::ReplaceText(data + "/Stage/Objects/objects0.txt", kObjects);
    constexpr int kSwing = 262;
    constexpr int kLastCapture = 274;
    constexpr int kLast = 310;
    std::vector<std::string> extra = {"--data", data};
    for (int f = kSwing - 1; f <= kLastCapture; ++f) {
        extra.insert(extra.end(), {"--capture", std::to_string(f) + ":" + Capture(f)});
    }
    std::vector<int> states;
    for (int f = kSwing - 1; f <= kLast; ++f) states.push_back(f);
    std::string log;
    ASSERT_EQ(e2e::RunScript(dir, "10 press Return\n" + std::to_string(kSwing) + " press Z\n", states, kLast, &log, extra),
              0)
        << log;

    EXPECT_EQ(Field(kSwing - 1, "rain"), 2) << "the area's rain and the black rain: " << State(kSwing - 1);
    // The hit: twenty rays, a ring and a spray of grains join the effects at once.
    int hit = 0;
    for (int f = kSwing; f <= kLastCapture - 2 && hit == 0; ++f) {
        if (Field(f, "effects") >= Field(f - 1, "effects") + 22) hit = f;
    }
    ASSERT_GT(hit, 0) << State(kLastCapture);
    EXPECT_GT(GoldAt(hit + 2), GoldAt(kSwing - 1) + 1000) << "a golden flash where the swing hit";
    // The flash is short: the strike's pieces have all faded and gone 33 frames later.
    ASSERT_LE(hit + 33, kLast);
    EXPECT_LE(Field(hit + 33, "effects"), Field(hit - 1, "effects") + 1);
}

}  // namespace
