#pragma once
// The game as a play runs it, without a display: the real data, the headless window and device,
// the silent sound device (which still answers what is playing) and a fresh game context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameApp.h"
#include "app/GameContext.h"
#include "sound/SoundManager.h"

inline void StartHeadlessGame() {
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    setenv("ALSOFT_DRIVERS", "null", 1);
    RunOptions options;
    options.noPace = true;
    ASSERT_TRUE(GameApp::Instance().InitializeHeadless(options));
    SoundManager::Instance().Initialize(GameApp::Instance().Window());
    // A test that wanders with the random numbers must do so the same way every run.
    GameContext::Instance().SetSeedOverride(1);
    GameContext::Instance().Initialize();
}

inline void StopHeadlessGame() {
    GameContext::Instance().Finalize();
    SoundManager::Instance().Release();
}
