#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "app/PlayerSettings.h"

namespace player_test {
namespace {

// The boy walks the middle of the room with the camera following him as the play does, under
// each way of steering; the corners of his walk are where he stands after each leg.
class Steering : public BoyStage {
protected:
    void TearDown() override {
        PlayerSettings::Instance().Current().cameraRelativeSteering = false;
        BoyStage::TearDown();
    }
    // Plays the legs (each a script of `frames` frames), then lets him come to rest.
    std::vector<D3DXVECTOR3> Walk(bool cameraRelative, const std::vector<std::string>& legs, int frames) {
        PlayerSettings::Instance().Current().cameraRelativeSteering = cameraRelative;
        Spawn(D3DXVECTOR3(0, 0, 0));
        Velokit::Camera& camera = *GameContext::Instance().camera;
        camera.LookAlong(Facing());
        camera.UpdateFollow(boy->GetPosition());
        startYaw = camera.yaw;
        std::vector<D3DXVECTOR3> corners = {Feet()};
        auto follow = [&](int) {
            camera.UpdateKeys();
            camera.UpdateFollow(boy->GetPosition());
            yaws.push_back(camera.yaw);
        };
        for (const std::string& leg : legs) {
            Run(leg, frames, follow);
            corners.push_back(Feet());
        }
        Run("", 30, follow);
        corners.push_back(Feet());
        return corners;
    }
    static float Flat(const D3DXVECTOR3& from, const D3DXVECTOR3& to) { return std::hypot(to.x - from.x, to.z - from.z); }

    float startYaw = 0;
    std::vector<float> yaws;
};

constexpr int kLeg = 60;

// The arrows alone walk a square: each leg goes straight the way the arrow points on the screen,
// each at a right angle to the one before, and he comes back to where he started; the camera
// never turns.
TEST_F(Steering, CameraRelativeArrowsWalkASquare) {
    std::vector<D3DXVECTOR3> c = Walk(true,
                                      {"1-60 hold Up", "1-60 hold Right", "1-60 hold Down", "1-60 hold Left"}, kLeg);
    for (float yaw : yaws) ASSERT_FLOAT_EQ(yaw, startYaw) << "the camera stays";
    // Up walks away from the camera (+z), Right to its right (+x), and so on round.
    const D3DXVECTOR3 ways[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int leg = 0; leg < 4; ++leg) {
        D3DXVECTOR3 step = c[leg + 1] - c[leg];
        SCOPED_TRACE(testing::Message() << "leg " << leg);
        EXPECT_GT(D3DXVec3Dot(&step, &ways[leg]), 35.0f);
    }
    EXPECT_LT(Flat(c.front(), c.back()), 4.0f) << "back where he started";
}

// Classic steering turns the camera after him as he walks across it: the same arrows walk a
// curl that does not come back; with Up alone and the camera turned a quarter by D between the
// legs he walks the square (its corners a little off, as the camera turns after him while he
// turns into each new leg).
TEST_F(Steering, ClassicWalksTheSquareWithUpAndTheCameraTurned) {
    std::vector<D3DXVECTOR3> curl =
        Walk(false, {"1-60 hold Up", "1-60 hold Right", "1-60 hold Down", "1-60 hold Left"}, kLeg);
    EXPECT_GT(std::fabs(yaws.back() - startYaw), 20.0f) << "the camera turned after him";
    EXPECT_GT(Flat(curl.front(), curl.back()), 15.0f) << "the arrows alone curl away";

    yaws.clear();
    const std::string leg = "1-60 hold Up\n61-90 hold D";
    std::vector<D3DXVECTOR3> c = Walk(false, {leg, leg, leg, leg}, kLeg + 30);
    EXPECT_NEAR(std::remainder(yaws.back() - startYaw, 360.0f), 0.0f, 10.0f) << "four quarter turns";
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 step = c[i + 1] - c[i];
        D3DXVECTOR3 next = c[(i + 1) % 4 + 1] - c[(i + 1) % 4];
        EXPECT_GT(Flat(c[i], c[i + 1]), 35.0f) << "leg " << i;
        float turn = std::acos(D3DXVec3Dot(&step, &next) / (D3DXVec3Length(&step) * D3DXVec3Length(&next)));
        EXPECT_NEAR(turn * 57.3f, 90.0f, 12.0f) << "corner after leg " << i;
    }
    EXPECT_LT(Flat(c.front(), c.back()), 8.0f) << "back near where he started";
}

// Sent on ahead and to one side, he draws the camera round behind him a little at a time.
TEST_F(Steering, CameraRelativeFollowsGentlyWhenHeHeadsOnAhead) {
    Walk(true, {"1-60 hold Up\n1-60 hold Right"}, kLeg);
    float turned = yaws[kLeg - 1] - startYaw;
    EXPECT_GT(turned, 10.0f) << "toward the right, where he heads";
    EXPECT_LT(turned, 45.0f) << "gently";
    for (std::size_t i = 1; i < yaws.size(); ++i) EXPECT_LE(std::fabs(yaws[i] - yaws[i - 1]), 0.75f);
}

}  // namespace
}  // namespace player_test
