#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <string>

#include "ScriptedKeys.h"
#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/StateDigest.h"
#include "app/GraphicsDevice.h"
#include "platform/ImageFile.h"
#include "velokit/ShaderManager.h"
#include "player/PlayerBoy.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace {

// The whole game on a device that draws nothing, run frame by frame as the frame loop does, in
// the first stage of the real data. The tests set the boy's bits themselves.
class PlayFlow : public ::testing::Test {
protected:
    void SetUp() override { Open(false); }
    // With a window the frames are drawn too, so that the test can look at them.
    void Open(bool window) {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(DRIZZLE_DATA_DIR);
        RunOptions options;
        options.noPace = true;
        options.fullScreen = false;
        ASSERT_TRUE(window ? GameApp::Instance().Initialize(options) : GameApp::Instance().InitializeHeadless(options));
        Velokit::ShaderManager::Instance().Load();
        GameContext::Instance().Initialize();
        opened = true;
    }
    void TearDown() override {
        if (!opened) return;
        GameContext::Instance().Finalize();
        Velokit::ShaderManager::Instance().Release();
        GameApp::Instance().Shutdown();
        std::filesystem::current_path(previous);
    }
    GameContext& Context() { return GameContext::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SampleKeys(++frame);
            Context().sceneManager->Update();
            Context().objects->FlushKills();
            Context().hud->FlushDisposeList();
        }
    }
    // The current frame's picture, drawn as the frame loop draws it.
    void Draw(std::vector<std::uint8_t>& pixels) {
        IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
        device->BeginScene();
        Context().sceneManager->Draw();
        device->EndScene();
        pixels = device->ReadBackBuffer();
    }
    // Pixels brighter than anything the dimmed play can show, in a band of rows.
    static int Bright(const std::vector<std::uint8_t>& pixels, int top, int bottom) {
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(top) * 1280 * 4; i < static_cast<std::size_t>(bottom) * 1280 * 4;
             i += 4) {
            n += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3 > 150 ? 1 : 0;
        }
        return n;
    }
    // Mean brightness of a band of rows.
    static double Rows(const std::vector<std::uint8_t>& pixels, int top, int bottom) {
        double sum = 0;
        for (std::size_t i = static_cast<std::size_t>(top) * 1280 * 4; i < static_cast<std::size_t>(bottom) * 1280 * 4;
             i += 4) {
            sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3.0;
        }
        return sum / ((bottom - top) * 1280);
    }
    int Scene() { return Context().sceneManager->Current()->SceneNumber(); }
    std::string Event() {
        const EventBase* event = Context().sceneManager->Current()->CurrentEvent();
        return event != nullptr ? event->Name() : "";
    }
    PlayerBoy* Boy() { return Context().player->boy; }
    // A play in free play, 50 frames after it began in frame 1.
    void StartPlay() {
        Context().sceneManager->ChangeScene(2);
        Frames(50);
        ASSERT_EQ(Event(), "NoneGameEvent");
        ASSERT_NE(Boy(), nullptr);
    }

    std::filesystem::path previous;
    bool opened = false;
    int frame = 0;
};

class PlayPictures : public PlayFlow {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        Open(true);
    }
};

TEST_F(PlayFlow, DeathDimsTheScreenAndEnterAfterTheDimmingReturnsToTheTitle) {
    UseKeyScript("60 press Return\n74 press Return\n76 press Return\n");
    StartPlay();
    Boy()->state |= PlayerBoy::Dead;
    Frames(1);  // frame 51
    EXPECT_EQ(Event(), "GameOverEvent");
    EXPECT_EQ(Context().player->control, 0);
    Frames(23);  // Enter in 60 and 74 fall in the dimming's first 24 frames
    EXPECT_EQ(Event(), "GameOverEvent");
    Frames(50);  // Enter in 76 starts the 50 frames of the blackout
    EXPECT_EQ(Scene(), 2);
    Frames(1);
    EXPECT_EQ(Scene(), 1) << "back on the title in frame 125";
    EXPECT_TRUE(Context().hud->widgets.empty());
    EXPECT_EQ(Context().FindObject(ObjectId::Player), nullptr);
}

// The digest holds every bit of the state it covers: one step of the last bit of one object's
// matrix, of the camera or of the random numbers tells two states apart.
TEST_F(PlayFlow, TheDigestTellsApartStatesThatDifferInOneBit) {
    StartPlay();
    const std::uint64_t played = StateDigest();
    EXPECT_EQ(StateDigest(), played) << "the same state, the same digest";
    struct Case {
        const char* name;
        float* field;
    };
    ObjectBase* last = Context().objects->GroupFor(ObjectId::EffectGroup).back();
    const Case cases[] = {
        {"the boy's position", &Boy()->world._41},
        {"an effect's matrix", &last->world._22},
        {"the camera's yaw", &Context().camera->yaw},
        {"the boy's fall", &Boy()->fallSpeed},
    };
    for (const Case& c : cases) {
        float kept = *c.field;
        *c.field = std::nextafter(kept, 1e30f);
        EXPECT_NE(StateDigest(), played) << c.name;
        *c.field = kept;
        EXPECT_EQ(StateDigest(), played) << c.name;
    }
    GameRandom::Next();
    EXPECT_NE(StateDigest(), played) << "the random numbers moved on";
}

TEST_F(PlayFlow, TheGoalFadesToWhiteAndAsksForTheResult) {
    StartPlay();
    Boy()->state |= PlayerBoy::AtGoal;
    Frames(1);
    EXPECT_EQ(Event(), "GameClearEvent");
    EXPECT_EQ(Context().player->control, 0);
    Frames(49);
    EXPECT_EQ(Scene(), 2);
    Boy()->AddCount(3);
    Frames(1);
    EXPECT_EQ(Scene(), 3);
    EXPECT_EQ(Event(), "ResultBeginEvent");
    EXPECT_EQ(*Context().sunCount, 3) << "the play's light is carried over";
    Frames(1);
    EXPECT_EQ(Scene(), 3) << "the result scene stays for the tally";
}

TEST_F(PlayFlow, DeathOnAnAreaChangerGivesWayToTheAreaChangeWhichKeepsLifeAndLight) {
    StartPlay();
    const AreaChanger& changer = *Context().stage->changers.front();
    int destination = changer.destinationArea;
    D3DXMATRIX placed = Boy()->world;
    placed._41 = changer.world._41;
    placed._42 = changer.world._42;
    placed._43 = changer.world._43;
    Boy()->world = placed;
    Boy()->life = 40;
    Boy()->AddCount(2);
    Boy()->state |= PlayerBoy::Dead;
    Frames(1);
    ASSERT_EQ(Event(), "ChangeAreaEvent");
    Frames(100);
    EXPECT_EQ(Event(), "NoneGameEvent");
    EXPECT_EQ(Context().stage->CurrentArea(), destination);
    EXPECT_EQ(Boy()->life, 40);
    EXPECT_EQ(Boy()->state & PlayerBoy::Dead, 0u);
    Boy()->AddCount(1);
    EXPECT_EQ(*Context().sunCount, 3) << "light gathered in every area of the play counts";
}

TEST_F(PlayPictures, GameOverDimsThePlayUnderTheRisingCaption) {
    StartPlay();
    std::vector<std::uint8_t> play, over;
    Draw(play);
    Boy()->state |= PlayerBoy::Dead;
    Frames(40);  // dimmed to 150 in 24 frames, the caption up at 400 in 32
    Draw(over);
    std::string dir = std::filesystem::temp_directory_path() / "drizzle-scenes-gameover";
    std::filesystem::create_directories(dir);
    WritePng(dir + "/play.png", 1280, 720, play);
    WritePng(dir + "/over.png", 1280, 720, over);
    // Above the caption the play is dimmed to 105/255 of itself.
    EXPECT_NEAR(Rows(over, 0, 380), Rows(play, 0, 380) * 105 / 255, 4);
    EXPECT_EQ(Bright(over, 0, 400), 0);
    EXPECT_GT(Bright(over, 400, 600), 5000) << "the caption's letters from 400 down";
}

// Houses are drawn before the ground and the sky: the depth test must then keep those behind them.
TEST_F(PlayPictures, AHouseAheadOfTheBoyHidesTheGroundBehindIt) {
    StartPlay();
    std::vector<std::uint8_t> open, housed;
    Draw(open);
    const D3DXMATRIX& boy = Boy()->world;
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, boy._41 + boy._31 * 70, boy._42 - 2, boy._43 + boy._33 * 70);
    ObjectFactory::CreateByName(place, "mobHouse");
    Draw(housed);
    std::string dir = std::filesystem::temp_directory_path() / "drizzle-scenes-house";
    std::filesystem::create_directories(dir);
    WritePng(dir + "/open.png", 1280, 720, open);
    WritePng(dir + "/housed.png", 1280, 720, housed);
    // Left of the boy, where the house's wall now stands on the path and the grass behind.
    int changed = 0, total = 0;
    for (int y = 330; y < 440; ++y) {
        for (int x = 530; x < 590; ++x, ++total) {
            std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
            int d = std::abs(housed[i] - open[i]) + std::abs(housed[i + 1] - open[i + 1]) +
                    std::abs(housed[i + 2] - open[i + 2]);
            changed += d > 24 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, total * 90 / 100);
}

}  // namespace
