#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BoyStage.h"
#include "PictureFixture.h"
#include "app/KeyBindings.h"
#include "app/GameContext.h"
#include "app/PlayerSettings.h"
#include "app/ZeroFilled.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"
#include "player/Skylid.h"
#include "scenes/HintLine.h"

namespace {

// The real boy on the flat room, with a hint line watching him as the play's HUD does.
class Hints : public player_test::BoyStage {
protected:
    void SetUp() override {
        BoyStage::SetUp();
        GameContext::Instance().player->control = 1;
    }
    void TearDown() override {
        PlayerSettings::Instance().Current().hints = true;
        BoyStage::TearDown();
    }
    template <typename T>
    static T* Add(const D3DXVECTOR3& at) {
        T* object = CreateZeroFilled<T>();
        D3DXMatrixTranslation(&object->world, at.x, at.y, at.z);
        GameContext::Instance().objects->Add(object);
        return object;
    }
    // The hint line's frames, each after a frame of the world.
    void Watch(HintLine& line, int frames, const std::function<void(int)>& each = {}) {
        for (int frame = 1; frame <= frames; ++frame) {
            Run("", 1);
            line.Update();
            if (each) each(frame);
        }
    }
    // Lays out the moment of the hint around a boy at the origin.
    void Moment(HintLine::Hint hint) {
        switch (hint) {
        case HintLine::PickUp:
            Spawn(D3DXVECTOR3(0, 0, 0));
            Add<Skylid>(D3DXVECTOR3(0, 0, 25));
            break;
        case HintLine::Open:
            Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
            boy->state |= PlayerBoy::Drenched;
            boy->invincibleFrames = 50;
            break;
        case HintLine::Swing: {
            Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
            RainCloud* cloud = CreateZeroFilled<RainCloud>();
            D3DXMATRIX low;
            D3DXMatrixTranslation(&low, 6, 16, 4);
            cloud->Initialize(low, false);
            GameContext::Instance().objects->Add(cloud);
            break;
        }
        case HintLine::Guard:
            Spawn(D3DXVECTOR3(0, 0, 0), PlayerBoy::SkylidClosed);
            Add<RainyMan>(D3DXVECTOR3(0, 20, 40));
            break;
        case HintLine::Glide:
            Spawn(D3DXVECTOR3(0, 40, 0), PlayerBoy::SkylidClosed);
            OpenSkylid();  // unfolds while he falls toward the floor
            break;
        default:
            break;
        }
    }
    void Clear() {
        GameContext::Instance().objects->ClearAll();
        GameContext::Instance().player->boy = nullptr;
        boy = nullptr;
    }
};

constexpr HintLine::Hint kAll[] = {HintLine::PickUp, HintLine::Open, HintLine::Swing, HintLine::Guard, HintLine::Glide};

TEST_F(Hints, EachShowsAtItsMomentOnceInAPlay) {
    for (HintLine::Hint hint : kAll) {
        SCOPED_TRACE(HintLine::Name(hint));
        HintLine line;
        Moment(hint);
        Watch(line, 1);
        ASSERT_EQ(line.Current(), hint);
        EXPECT_TRUE(line.Shown(hint));
        // Its time runs out and it fades (the moment gone, so that no other comes); the same
        // moment again shows nothing.
        Clear();
        Spawn(D3DXVECTOR3(0, 0, 0));
        Watch(line, HintLine::kMost + HintLine::kFadeOut);
        EXPECT_EQ(line.Current(), HintLine::None);
        Clear();
        Moment(hint);
        bool again = false;
        Watch(line, 60, [&](int) { again |= line.Current() == hint; });
        EXPECT_FALSE(again) << "shown a second time";
        for (HintLine::Hint other : kAll) {
            if (other != hint) {
                EXPECT_FALSE(line.Shown(other)) << HintLine::Name(other) << " came along";
            }
        }
        Clear();
    }
}

// Doing what it teaches lets the line go once it has been up long enough to read.
TEST_F(Hints, OpeningTheSkylidEndsTheOpenHint) {
    HintLine line;
    Moment(HintLine::Open);
    Watch(line, 1);
    ASSERT_EQ(line.Current(), HintLine::Open);
    boy->state &= ~PlayerBoy::Drenched;
    boy->invincibleFrames = 0;
    int gone = 0;
    Run("1 press X", 1);
    line.Update();
    Watch(line, HintLine::kMost, [&](int frame) {
        if (gone == 0 && line.Current() == HintLine::None) gone = frame;
    });
    EXPECT_GT(gone, HintLine::kLeast - 2) << "read first";
    EXPECT_LT(gone, HintLine::kLeast + HintLine::kFadeOut + 2) << "then gone";
}

// A hint whose moment comes while another is up waits for it to go.
TEST_F(Hints, OneLineAtATime) {
    HintLine line;
    Moment(HintLine::Guard);
    boy->state |= PlayerBoy::Drenched;
    boy->invincibleFrames = 1000;
    Watch(line, 1);
    EXPECT_EQ(line.Current(), HintLine::Open) << "the first due in the list";
    Watch(line, HintLine::kMost + HintLine::kFadeOut + 1);
    EXPECT_EQ(line.Current(), HintLine::Guard);
}

TEST_F(Hints, NoneShowsWithHintsOff) {
    PlayerSettings::Instance().Current().hints = false;
    for (HintLine::Hint hint : kAll) {
        HintLine line;
        Moment(hint);
        bool any = false;
        Watch(line, 30, [&](int) { any |= line.Current() != HintLine::None; });
        EXPECT_FALSE(any) << HintLine::Name(hint);
        for (HintLine::Hint other : kAll) EXPECT_FALSE(line.Shown(other));
        Clear();
    }
}

// The hints name the keys the player has bound, and say "the arrow keys" while the walking keys
// are the arrows.
TEST(HintTexts, NameThePlayersKeys) {
    KeyBindings& keys = PlayerSettings::Instance().Current().keys;
    const KeyBindings usual = keys;
    const struct {
        HintLine::Hint hint;
        std::vector<const char*> words;
    } plain[] = {
        {HintLine::PickUp, {"the arrow keys"}},
        {HintLine::Open, {"Press X"}},
        {HintLine::Swing, {"with Z"}},
        {HintLine::Guard, {"with Z", "X opens", "hold Z"}},
        {HintLine::Glide, {"Space", "the arrow keys"}},
    };
    for (const auto& c : plain) {
        std::string text = HintLine::Text(c.hint);
        for (const char* word : c.words) EXPECT_NE(text.find(word), std::string::npos) << text;
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        EXPECT_LT(text.size(), 80u) << "one short line: " << text;
    }
    ASSERT_TRUE(keys.Bind(PlayAction::Skylid, 'C'));
    ASSERT_TRUE(keys.Bind(PlayAction::WalkForward, 'I'));
    EXPECT_NE(HintLine::Text(HintLine::Open).find("Press C"), std::string::npos) << HintLine::Text(HintLine::Open);
    EXPECT_NE(HintLine::Text(HintLine::Guard).find("C opens"), std::string::npos) << HintLine::Text(HintLine::Guard);
    std::string walk = HintLine::Text(HintLine::PickUp);
    EXPECT_EQ(walk.find("arrow"), std::string::npos) << walk;
    EXPECT_NE(walk.find("I, "), std::string::npos) << walk;
    keys = usual;
}

// The line is drawn in its band, above the life bar and the counter (whose tops are at 640
// and 623), whichever hint it shows, and it reaches full strength after its fade in.
class HintPicture : public PictureFixture {};

TEST_F(HintPicture, TheLineStaysInItsBandAboveTheHud) {
    for (HintLine::Hint hint : kAll) {
        HintLine line;
        line.Show(hint);
        for (int i = 0; i < HintLine::kFadeIn; ++i) line.Update();
        DrawInBatch([&] { line.Draw(); });
        int inside = 0;
        int outside = 0;
        int bright = 0;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                graphics_test::Rgba p = At(x, y);
                bool drawn = !graphics_test::Near(p, graphics_test::Rgba{0, 0, 255, 255}, 4);
                bool band = y >= HintLine::kTop && y < HintLine::kTop + HintLine::kHeight;
                (band ? inside : outside) += drawn ? 1 : 0;
                bright += band && p.r > 230 && p.g > 220 ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << HintLine::Name(hint);
        EXPECT_GT(inside, 2000) << HintLine::Name(hint);
        EXPECT_GT(bright, 500) << "light letters: " << HintLine::Name(hint);
        EXPECT_LE(HintLine::kTop + HintLine::kHeight, 623);
    }
}

}  // namespace
