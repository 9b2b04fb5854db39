/*
 * Brings up the window and the Direct3D device, runs the frame loop and takes it all down again.
 * Initialize or InitializeHeadless comes first, then Run (or BeginRun, RunFrame and EndRun by
 * hand), then Shutdown. A frame drains the window's messages, samples the input, updates the
 * scene, draws, presents and sleeps out what is left of 16 ms. A closed window, a quit request or
 * the run's last frame sets quit, and the next RunFrame then returns false.
 */
#include "app/GameApp.h"

#include <chrono>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "app/PlayerSettings.h"
#include "app/ZeroFilled.h"
#include "platform/InputSource.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"

GameApp& GameApp::Instance() {
    static GameApp& app = *CreateZeroFilled<GameApp>();
    return app;
}

bool GameApp::Initialize(const RunOptions& options) {
    // WindowProc and the frame loop use control without a null test, so it has to exist before
    // either of them runs.
    control = std::make_unique<RunControl>(options);
    ChooseSceneScale(options);
    std::string problem;
    if (!Window::ConnectDisplay(&problem)) {
        ReportLine(problem);
        return false;
    }
    // The window the player last left, else 1280 x 720; either made smaller to fit the screen.
    Settings& settings = PlayerSettings::Instance().Current();
    int width = settings.windowWidth > 0 ? settings.windowWidth : kClientWidth;
    // The height goes by the width's test, so the saved pair is taken or dropped as a whole.
    int height = settings.windowWidth > 0 ? settings.windowHeight : kClientHeight;
    int roomWidth = 0;
    int roomHeight = 0;
    if (Window::ScreenRoom(roomWidth, roomHeight)) {
        Window::FitSize(kClientWidth, kClientHeight, roomWidth, roomHeight, width, height);
    }
    window = Window::Create("Drizzleborne", kClientWidth, kClientHeight, width, height);
    if (window == nullptr) {
        return false;
    }
    // The size after fitting is what EndRun compares with, so a window merely shrunk to the screen
    // isn't taken for one the player resized, and the stored size stays as it was.
    startWidth = width;
    startHeight = height;
    // Only a player at the window is asked, and only his answers are kept; a script's focus
    // comes from its own lines.
    attended = IsAttended(window);
    window->SetReportsFocus(attended);
    // The window is created for its picture; this WM_SIZE sets clientWidth and clientHeight.
    WindowProc(window, WM_SIZE, 0, 0);
    timeBeginPeriod(1);
    std::string damaged = PlayerSettings::Instance().TakeReport();
    if (!damaged.empty()) MessageBoxA(window, damaged.c_str(), Translate("Settings"), MB_OK | MB_ICONERROR);
    // The run's options win over the saved setting, and the question is put only when neither
    // holds a value.
    bool fullScreen = false;
    if (options.fullScreen.has_value()) {
        fullScreen = *options.fullScreen;
    } else if (settings.fullScreen.has_value()) {
        fullScreen = *settings.fullScreen;
    } else {
        fullScreen = MessageBoxA(window, Translate("Play in full screen?"), Translate("Confirm"),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        // The answer is kept, so that the question comes once.
        if (attended) {
            settings.fullScreen = fullScreen;
            SaveSettings();
        }
    }
    ShowCursor(0);
    if (!CreateDevice(fullScreen)) {
        return false;
    }
    window->Show();
    quit = false;
    return true;
}

void GameApp::SaveSettings() {
    std::string failure;
    if (!PlayerSettings::Instance().Save(failure)) ReportLine(failure);
}

void GameApp::SetFullScreen(bool fullScreen) {
    if (window != nullptr) window->SetFullScreen(fullScreen);
}

bool GameApp::IsFullScreen() const {
    return window != nullptr && window->IsFullScreen();
}

void GameApp::SetWindowSize(int width, int height) {
    if (window != nullptr) window->SetSize(width, height);
}

// Gives 0 x 0 when there is no window.
void GameApp::WindowedSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window != nullptr) window->WindowedSize(width, height);
}

// An empty value hands the choice back to sceneScale, which RunFrame feeds with each frame's time.
void GameApp::UseRenderScale(std::optional<float> scale) {
    if (scale.has_value()) {
        sceneScale.Fix(*scale);
    } else {
        sceneScale.Automatic();
    }
}

// The window gets the fixed client size, whatever the settings hold, and the device is created
// windowed, with no full-screen question.
bool GameApp::InitializeHeadless(const RunOptions& options) {
    control = std::make_unique<RunControl>(options);
    ChooseSceneScale(options);
    window = Window::CreateHeadless(kClientWidth, kClientHeight);
    WindowProc(window, WM_SIZE, 0, 0);
    if (!CreateDevice(false)) {
        return false;
    }
    quit = false;
    return true;
}

// The back buffer's full-screen size comes from clientWidth and clientHeight, so WindowProc must
// have handled a WM_SIZE before this. The default states need the device and are set only once it
// exists.
bool GameApp::CreateDevice(bool fullScreen) {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    if (!graphics.Initialize(window, clientWidth, clientHeight, fullScreen)) {
        MessageBoxA(window, Translate("The game's graphics could not be started."), "", MB_OK);
        return false;
    }
    graphics.SetDefaultStates();
    return true;
}

void GameApp::ChooseSceneScale(const RunOptions& options) {
    // The options are given the saved scale and return the one to use; an empty result leaves the
    // choice to the game.
    UseRenderScale(options.FixedRenderScale(PlayerSettings::Instance().Current().renderScale));
}

DWORD GameApp::SleepTimeFor(DWORD frameStart, DWORD now) {
    DWORD elapsed = now - frameStart;  // unsigned: correct across the wrap
    // Started at 0xFFFFFFFA with the clock now at 4, a frame took 10 ms and sleeps 6. Without the
    // test a frame of 20 ms would give 16 - 20, which wraps to a sleep of about 49 days.
    return elapsed < kFrameMilliseconds ? kFrameMilliseconds - elapsed : 0;
}

void GameApp::Run() {
    BeginRun();
    while (RunFrame()) {
    }
    EndRun();
}

// Needs the device from Initialize or InitializeHeadless. The sound starts before the saved
// volumes are applied, and frame 1 is opened here because RunFrame opens only the frame after its
// own.
void GameApp::BeginRun() {
    SoundManager::Instance().Initialize(window);
    PlayerSettings::Instance().ApplyVolumes();
    Velokit::ShaderManager::Instance().Load();
    GameContext& context = GameContext::Instance();
    const InputSource& input = InputSource::Instance();
    context.SetPauseOnEscape(!input.IsScripted() || input.Script().AsksForPause());
    context.Initialize();
    frame = 1;
    control->BeginFrame(frame, window);
}

bool GameApp::RunFrame() {
    GameContext& context = GameContext::Instance();
    // Empties the message queue before the frame. Both quit flags are tested again after each
    // message, so a WM_CLOSE ends the run without one more update or draw.
    for (;;) {
        if (context.quitRequested) {
            quit = true;
        }
        if (quit) {
            return false;
        }
        MSG msg;
        if (!PeekMessageA(&msg, window)) {
            break;
        }
        WindowProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    KeyInput& input = KeyInput::Instance();
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    // Two clocks run side by side: timeGetTime gives the whole milliseconds the pacing sleep is
    // worked out in, steady_clock the finer time that sceneScale judges.
    DWORD frameStart = timeGetTime();
    auto began = std::chrono::steady_clock::now();
    control->FrameStarted();
    input.UpdateKeyboard();
    input.UpdateMouse(window);
    control->AfterSample(frame);
    context.sceneManager->Update();
    // Kills and disposals put off during the update are carried out here, before anything is
    // drawn.
    context.objects->FlushKills();
    context.hud->FlushDisposeList();
    control->AfterUpdate(frame);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
    device->BeginScene();
    context.sceneManager->Draw();
    device->EndScene();
    control->AfterDraw(frame);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // Has to come before FrameTook, which may change the scale: this frame is recorded with the
    // scale it was drawn at, and the new one counts from the next frame.
    control->AfterPresent(frame, sceneScale.Scale());
    // Taken before the pacing sleep; with the sleep included, a light frame would look as slow as
    // a full 16 ms one.
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    GraphicsDevice::Instance().SetSceneScale(sceneScale.FrameTook(took.count()));
    // A wheel turn lasts one frame: the message loop sets it before the update, and without this
    // reset the next frame would see it again.
    input.SetWheelDelta(0);

    // framesRun holds the last finished frame, while frame moves on to the coming one below.
    framesRun = frame;
    if (control->IsLastFrame(frame)) {
        quit = true;
    }
    control->BeginFrame(++frame, window);
    DWORD sleep = SleepTimeFor(frameStart, timeGetTime());
    if (sleep > 0 && control->Paced()) {
        Sleep(sleep);
    }
    return true;
}

void GameApp::EndRun() {
    control->Finish();
    // A window the player sized is opened at that size next time.
    int width = 0;
    int height = 0;
    if (window != nullptr && attended) window->WindowedSize(width, height);
    // An unattended run saves nothing here, and neither does an attended one that ends at its
    // starting size.
    if (attended && (width != startWidth || height != startHeight)) {
        Settings& settings = PlayerSettings::Instance().Current();
        settings.windowWidth = width;
        settings.windowHeight = height;
        SaveSettings();
    }
    GameContext::Instance().Finalize();
    // Nothing holds a mesh or texture any more; they go before the device does.
    Velokit::ResourceCache::Instance().Clear();
}

// Goes from the dependent to what it depends on: shaders before the device, the device before its
// window, the window before the display connection.
void GameApp::Shutdown() {
    Velokit::ShaderManager::Instance().Release();
    GraphicsDevice::Instance().Release();
    SoundManager::Instance().Release();
    delete window;
    window = nullptr;
    Window::ShutdownDisplay();
}

LRESULT GameApp::WindowProc(HWND target, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_SIZE: {
        RECT client = target->ClientRect();
        clientWidth = client.right;
        clientHeight = client.bottom;
        return 0;
    }
    case WM_CLOSE:
        // Only marks the end of the loop; the window itself lives until Shutdown deletes it.
        quit = true;
        control->OnClose(frame);
        return 0;
    case WM_MOUSEWHEEL:
        KeyInput::Instance().SetWheelDelta(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_KILLFOCUS: {
        // EndRun leaves sceneManager null and a manager may have no current scene, so both are
        // tested before the scene is told.
        SceneMgr* scenes = GameContext::Instance().sceneManager;
        if (scenes != nullptr && scenes->Current() != nullptr) scenes->Current()->FocusLost();
        return 0;
    }
    default:
        return 0;
    }
}
