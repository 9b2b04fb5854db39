#pragma once
// A graphics device on a window without a display: textures load, draws go nowhere.
#include <gtest/gtest.h>

#include "app/GraphicsDevice.h"
#include "platform/Window.h"

class HeadlessDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::CreateHeadless(1280, 720);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(GraphicsDevice::Instance().Initialize(window, 1280, 720, false));
    }
    void TearDown() override {
        GraphicsDevice::Instance().Release();
        delete window;
    }
    IDirect3DDevice9* Device() { return GraphicsDevice::Instance().Device(); }

    HWND window = nullptr;
};
