#include "app/GameApp.h"

#include <chrono>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "app/ZeroFilled.h"
#include "platform/Window.h"
#include "sound/SoundManager.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"

GameApp& GameApp::Instance() {
    static GameApp& app = *CreateZeroFilled<GameApp>();
    return app;
}

bool GameApp::Initialize(const RunOptions& options) {
    control = std::make_unique<RunControl>(options);
    ChooseSceneScale(options);
    window = Window::Create("Drizzleborne", kClientWidth, kClientHeight);
    if (window == nullptr) {
        return false;
    }
    // The window is created at its client size; this WM_SIZE sets clientWidth and clientHeight.
    WindowProc(window, WM_SIZE, 0, 0);
    timeBeginPeriod(1);
    bool fullScreen = options.fullScreen.has_value()
                          ? *options.fullScreen
                          : MessageBoxA(window, "フルスクリーンにしますか？", "確認",
                                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    ShowCursor(0);
    if (!CreateDevice(fullScreen)) {
        return false;
    }
    window->Show();
    quit = false;
    return true;
}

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

bool GameApp::CreateDevice(bool fullScreen) {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    if (!graphics.Initialize(window, clientWidth, clientHeight, fullScreen)) {
        MessageBoxA(window, "Direct3D初期化ミス", "", MB_OK);
        return false;
    }
    graphics.SetDefaultStates();
    return true;
}

void GameApp::ChooseSceneScale(const RunOptions& options) {
    std::optional<float> fixed = options.FixedRenderScale();
    if (fixed.has_value()) {
        sceneScale.Fix(*fixed);
    } else {
        sceneScale.Automatic();
    }
}

DWORD GameApp::SleepTimeFor(DWORD frameStart, DWORD now) {
    DWORD elapsed = now - frameStart;  // unsigned: correct across the wrap
    return elapsed < kFrameMilliseconds ? kFrameMilliseconds - elapsed : 0;
}

void GameApp::Run() {
    BeginRun();
    while (RunFrame()) {
    }
    EndRun();
}

void GameApp::BeginRun() {
    SoundManager::Instance().Initialize(window);
    Velokit::ShaderManager::Instance().Load();
    GameContext::Instance().Initialize();
    frame = 1;
    control->BeginFrame(frame, window);
}

bool GameApp::RunFrame() {
    GameContext& context = GameContext::Instance();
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
    DWORD frameStart = timeGetTime();
    auto began = std::chrono::steady_clock::now();
    control->FrameStarted();
    input.UpdateKeyboard();
    input.UpdateMouse(window);
    control->AfterSample(frame);
    context.sceneManager->Update();
    context.objects->FlushKills();
    context.hud->FlushDisposeList();
    control->AfterUpdate(frame);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF0000FFu, 1.0f, 0);
    device->BeginScene();
    context.sceneManager->Draw();
    device->EndScene();
    control->AfterDraw(frame);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    control->AfterPresent(frame, sceneScale.Scale());
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    GraphicsDevice::Instance().SetSceneScale(sceneScale.FrameTook(took.count()));
    input.SetWheelDelta(0);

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
    GameContext::Instance().Finalize();
    // Nothing holds a mesh or texture any more; they go before the device does.
    Velokit::ResourceCache::Instance().Clear();
}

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
        quit = true;
        control->OnClose(frame);
        return 0;
    case WM_MOUSEWHEEL:
        KeyInput::Instance().SetWheelDelta(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    default:
        return 0;
    }
}
