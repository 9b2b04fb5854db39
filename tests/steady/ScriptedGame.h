#pragma once
// The real frame loop inside a test program, in the data folder (the game's own unless told),
// fed by an input script: drawn on a hidden window when asked for and a display is there, else
// on the device that draws nothing. Frames are run one by one with GameApp::RunFrame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "platform/InputScript.h"
#include "platform/InputSource.h"
#include "platform/Win32.h"

class ScriptedGame {
public:
    ~ScriptedGame() { Stop(); }

    testing::AssertionResult Start(const std::string& text, RunOptions options, bool draw,
                                   const std::string& data = DRIZZLE_DATA_DIR) {
        InputScript script;
        std::string error;
        if (!script.Parse(text, error)) return testing::AssertionFailure() << "script: " << error;
        InputSource::Instance().UseScript(script);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(data);
        SetUnattendedRun(true);
        options.noPace = true;
        options.fullScreen = false;
        GameApp& app = GameApp::Instance();
        drawn = draw && app.Initialize(options);
        if (!drawn && !app.InitializeHeadless(options)) return testing::AssertionFailure() << "no game";
        app.BeginRun();
        started = true;
        return testing::AssertionSuccess();
    }
    // The steps after the loop and the shutdown; the test's own folder again.
    void Stop() {
        if (!started) return;
        started = false;
        GameApp::Instance().EndRun();
        GameApp::Instance().Shutdown();
        std::filesystem::current_path(previous);
    }
    bool Drawn() const { return drawn; }

private:
    std::filesystem::path previous;
    bool started = false;
    bool drawn = false;
};
