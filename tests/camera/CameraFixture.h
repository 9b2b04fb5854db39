#pragma once
// A headless device (the camera sets its view transform there), a fresh camera in the
// game context, and input fed from a script.
#include <gtest/gtest.h>

#include <string>

#include "app/GameContext.h"
#include "platform/D3DXMath.h"
#include "platform/Win32.h"
#include "velokit/Camera.h"

namespace camera_test {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays the script for frames 1..frames, calling step after each frame's input is sampled.
    template <typename Step>
    void Play(const std::string& script, int frames, Step step) {
        UseScript(script);
        for (int frame = 1; frame <= frames; ++frame) {
            SampleFrame(frame);
            step();
        }
    }
    void UseScript(const std::string& script);
    void SampleFrame(int frame);
    // Where the point lies in the camera's own frame (x right, y up, z ahead).
    D3DXVECTOR3 InView(const D3DXVECTOR3& point) const;

    Velokit::Camera* camera = nullptr;
    HWND window = nullptr;
};

::testing::AssertionResult Near(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-3f);
std::string ToString(const D3DXVECTOR3& v);

}  // namespace camera_test
