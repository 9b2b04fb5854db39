/*
 * Sets up and takes down the surroundings of each camera test, feeds scripted input one frame at a
 * time, and gives vector comparisons a readable failure text. The device must exist before a
 * camera is made, and it is released only after the camera is gone.
 */
#include "CameraFixture.h"

#include <cmath>

#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "platform/InputSource.h"
#include "platform/Window.h"

namespace camera_test {

void CameraTest::SetUp() {
    window = Window::CreateHeadless(1280, 720);
    // A failure here returns before the camera exists. The test body is then skipped but TearDown
    // still runs, where deleting the null camera does nothing.
    ASSERT_TRUE(GraphicsDevice::Instance().Initialize(window, 1280, 720, false));
    camera = new Velokit::Camera();
    GameContext::Instance().camera = camera;
}

void CameraTest::TearDown() {
    // Cleared before the delete so that the context never holds a dangling camera.
    GameContext::Instance().camera = nullptr;
    delete camera;
    GraphicsDevice::Instance().Release();
    delete window;
}

void CameraTest::UseScript(const std::string& script) {
    InputScript parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(script, error)) << error;
    InputSource::Instance().UseScript(parsed);
}

void CameraTest::SampleFrame(int frame) {
    // The source has to move to the new frame first, because the keyboard and mouse updates sample
    // from it.
    InputSource::Instance().BeginFrame(frame, nullptr);
    KeyInput::Instance().UpdateKeyboard();
    KeyInput::Instance().UpdateMouse(nullptr);
}

D3DXVECTOR3 CameraTest::InView(const D3DXVECTOR3& point) const {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &point, &camera->view);
    return out;
}

::testing::AssertionResult Near(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance) {
    // The tolerance applies to each axis separately and includes its limit. A NaN component fails
    // every comparison, so it is reported as not near.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ToString(actual) << " is not near " << ToString(expected);
}

std::string ToString(const D3DXVECTOR3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace camera_test
