/*
 * Tests the frame loop of GameApp: how long a frame sleeps, what ends the loop and what is let go
 * afterwards. The app, its input source and the context are single instances shared by the tests,
 * so a test that initialises the app also shuts it down. Scripts are handed to InputSource before
 * InitializeHeadless.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "platform/InputSource.h"
#include "velokit/ResourceCache.h"

// The expected sleep is 16 minus the unsigned difference now - start, and 0 from 16 ms on. From
// 0xFFFFFFF8 to 0x00000003 the difference is 11, which leaves 5 although now is the smaller
// number.
TEST(FramePacing, SleepsTheRestOfSixteenMillisecondsAcrossTheWrap) {
    const struct {
        DWORD start;
        DWORD now;
        DWORD sleep;
    } cases[] = {
        {1000, 1005, 11},  {1000, 1000, 16}, {1000, 1016, 0}, {1000, 1100, 0},
        {0xFFFFFFF8u, 0xFFFFFFFDu, 11},  // before the wrap
        {0xFFFFFFF8u, 0x00000003u, 5},   // 11 ms across the wrap
        {0xFFFFFFFAu, 0x0000000Au, 0},   // 16 ms across the wrap
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameApp::SleepTimeFor(c.start, c.now), c.sleep) << c.start << " " << c.now;
    }
}

TEST(FrameLoop, CloseAmongWaitingMessagesStopsBeforeTheNextFrame) {
    GameApp& app = GameApp::Instance();
    RunOptions options;
    options.noPace = true;
    options.frames = 100;
    ASSERT_TRUE(app.InitializeHeadless(options));
    PostMessageA(app.Window(), WM_SIZE, 0, 0);
    PostMessageA(app.Window(), WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    PostMessageA(app.Window(), WM_CLOSE, 0, 0);
    // Stands behind the close in the queue, so the loop must stop even though the close was not
    // the last message.
    PostMessageA(app.Window(), WM_SIZE, 0, 0);
    app.Run();
    EXPECT_EQ(app.FramesRun(), 0);
    app.Shutdown();
}

TEST(FrameLoop, ScriptedCloseEndsBeforeItsFrameAndWheelLastsOneFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("3 wheel 120\n3 wheel 120\n6 close\n", error));
    InputSource::Instance().UseScript(script);
    GameApp& app = GameApp::Instance();
    RunOptions options;
    options.noPace = true;
    ASSERT_TRUE(app.InitializeHeadless(options));
    app.Run();
    // Frames 1 to 5 run, and the close due at 6 comes before that frame counts.
    EXPECT_EQ(app.FramesRun(), 5);
    EXPECT_EQ(KeyInput::Instance().WheelDelta(), 0);
    // Two notches before one frame leave the last message's value, not their sum.
    app.WindowProc(app.Window(), WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    app.WindowProc(app.Window(), WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    EXPECT_EQ(KeyInput::Instance().WheelDelta(), 120);
    app.Shutdown();
}

TEST(FrameLoop, EscapeOnTheTitleEndsTheProgram) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("4 press Escape\n", error));
    InputSource::Instance().UseScript(script);
    GameApp& app = GameApp::Instance();
    RunOptions options;
    options.noPace = true;
    options.frames = 50;
    ASSERT_TRUE(app.InitializeHeadless(options));
    app.Run();
    // The frame that sees the key press still counts, so a press at 4 gives 4, whereas the
    // scripted close at 6 gives 5.
    EXPECT_EQ(app.FramesRun(), 4);
    EXPECT_EQ(GameContext::Instance().sceneManager, nullptr);  // finalised
    app.Shutdown();
}

TEST(FrameLoop, TheCachesLetGoOfEveryMeshAndTextureWhenTheLoopEnds) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 press Return\n", error));
    InputSource::Instance().UseScript(script);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    GameApp& app = GameApp::Instance();
    RunOptions options;
    options.noPace = true;
    options.frames = 200;
    ASSERT_TRUE(app.InitializeHeadless(options));
    // The loop is driven by hand here, so that the caches can be looked at after the last frame
    // but before EndRun empties them.
    app.BeginRun();
    while (app.RunFrame()) {
    }
    Velokit::ResourceCache& cache = Velokit::ResourceCache::Instance();
    ASSERT_EQ(GameContext::Instance().sceneManager->Current()->SceneNumber(), 2) << "the play has begun";
    ASSERT_FALSE(cache.meshes.empty());
    ASSERT_FALSE(cache.textures.empty());
    // Weak pointers do not keep a resource alive, so one that has not expired after EndRun still
    // has an owner besides the emptied caches.
    std::vector<std::weak_ptr<void>> held;
    for (const auto& [path, mesh] : cache.meshes) held.emplace_back(mesh);
    for (const auto& [path, texture] : cache.textures) held.emplace_back(texture);
    app.EndRun();
    EXPECT_TRUE(cache.meshes.empty());
    EXPECT_TRUE(cache.textures.empty());
    for (const auto& resource : held) EXPECT_TRUE(resource.expired()) << "nothing outlives the device";
    app.Shutdown();
    std::filesystem::current_path(previous);
}
