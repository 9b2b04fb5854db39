#pragma once
#include <memory>
#include <optional>

#include "app/RenderScaleChoice.h"
#include "app/RunControl.h"
#include "app/RunOptions.h"
#include "platform/Win32.h"

// The window, the full-screen question and the frame loop.
class GameApp {
public:
    static constexpr int kClientWidth = 1280;
    static constexpr int kClientHeight = 720;
    static constexpr DWORD kFrameMilliseconds = 16;

    static GameApp& Instance();

    bool Initialize(const RunOptions& options);
    // No display and no drawing: the frame loop over a headless window, for tests.
    bool InitializeHeadless(const RunOptions& options);
    void Run();
    // Run in steps, for tests that look between frames: the start-up before the first frame,
    // one frame (false, doing nothing, once the loop has ended) and the steps after the loop.
    void BeginRun();
    bool RunFrame();
    void EndRun();
    void Shutdown();
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // How long to sleep after a frame that began at frameStart, with the clock at now;
    // right across the wrap of the 32-bit millisecond counter.
    static DWORD SleepTimeFor(DWORD frameStart, DWORD now);

    // The options screen's changes, at once.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    void SetWindowSize(int width, int height);
    // The window's size when it is not full screen.
    void WindowedSize(int& width, int& height) const;
    // A fixed share of the picture's size for the scene, or none: the game chooses.
    void UseRenderScale(std::optional<float> scale);
    // Writes the player's settings when they have changed; a failure is said on the terminal.
    void SaveSettings();

    HWND Window() const { return window; }
    int FramesRun() const { return framesRun; }
    const RenderScaleChoice& SceneScale() const { return sceneScale; }

    int clientWidth;
    int clientHeight;
    bool quit;

private:
    bool CreateDevice(bool fullScreen);
    void ChooseSceneScale(const RunOptions& options);

    HWND window;
    std::unique_ptr<RunControl> control;
    // The median frame is kept to three quarters of the 16 ms frame, so that the slower frames
    // around it (a busy view, a busy machine) still fit.
    RenderScaleChoice sceneScale{12.0};
    int frame;
    int framesRun;
    bool attended;
    int startWidth;
    int startHeight;
};
