/*
 * Checks which objects fade when they come between the camera and the boy, and how the fade runs
 * from frame to frame. The tests set positions by hand and call the see-through update directly,
 * without stepping the stage, so an object stays exactly where it was put and one call counts as
 * one frame. The result is read from each object's seeThrough, where 0 is solid and 1 is fully
 * faded. The first test asks only whether a fade begins, the second follows its whole course.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FoeStage.h"
#include "app/ZeroFilled.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"
#include "enemies/UnMoveRainCloud.h"
#include "world/SeeThrough.h"

namespace enemies_test {
namespace {

// The camera's eye 30 behind and a little above the boy's centre, looking along +z.
const D3DXVECTOR3 kBoy(0, 6.5f, 0);
const D3DXVECTOR3 kEye(0, 12, -30);

class SeeThroughStage : public FoeStage {
protected:
    // The cloud is set up from its placement matrix before it joins the object list, which is what
    // Look goes through.
    RainCloud* Cloud(const D3DXVECTOR3& at) {
        RainCloud* cloud = CreateZeroFilled<RainCloud>();
        D3DXMATRIX place;
        D3DXMatrixTranslation(&place, at.x, at.y, at.z);
        cloud->Initialize(place, false);
        GameContext::Instance().objects->Add(cloud);
        return cloud;
    }
    // Writes only the translation row, so the object keeps its rotation and scale.
    static void MoveTo(ObjectBase* object, const D3DXVECTOR3& at) {
        object->world._41 = at.x;
        object->world._42 = at.y;
        object->world._43 = at.z;
    }
    static void Look() { SeeThrough::Update(*GameContext::Instance().objects, kEye, &kBoy); }
};

TEST_F(SeeThroughStage, CloudsRainMenAndHousesOnTheLineOfSightHideTheBoy) {
    Spawn(D3DXVECTOR3(0, 0, 0));
    RainCloud* cloud = Cloud(D3DXVECTOR3(0, 10, -15));
    auto* white = CreateZeroFilled<UnMoveRainCloud>();
    white->Initialize();
    GameContext::Instance().objects->Add(white);
    RainyMan* man = PlaceAtHome<RainyMan>(D3DXVECTOR3(0, 9, -12));
    UnMoveObstacle* house = BuildHouse(0, -20);
    // The line of sight falls from y 12 at z -30 to 6.5 at z 0, so at z -15 it passes at 9.25 and
    // at z -20 at about 10.2. Each pair of positions lies on either side of the distance at which
    // that kind of object stops hiding him.
    const struct {
        const char* name;
        ObjectBase* object;
        D3DXVECTOR3 on;
        D3DXVECTOR3 off;
    } cases[] = {
        {"a rain cloud come down low", cloud, {2, 9, -15}, {25, 9, -15}},
        {"a rain cloud beside the line, as wide as its puffs", cloud, {7.5f, 10, -15}, {10, 10, -15}},
        {"a rain cloud round the eye", cloud, kEye, {0, 40, -30}},
        {"a white cloud", white, {0, 30, -20}, {0, 50, -20}},
        {"a rain-man", man, {1, 8, -10}, {12, 8, -10}},
        {"a rain-man in front of his head", man, {0, 16, -8}, {0, 24, -8}},
        {"a house", house, {0, 0, -20}, {30, 0, -20}},
        {"a house hiding only his feet", house, {0, -13.5f, -20}, {0, -25, -20}},
    };
    for (const auto& c : cases) {
        for (const auto& [at, hides] : {std::pair{c.on, true}, std::pair{c.off, false}}) {
            MoveTo(c.object, at);
            // Objects waiting for their own case may already stand on the line and gather fade
            // during the earlier ones. Starting from 0, a single Look decides the answer.
            c.object->seeThrough = 0;
            Look();
            EXPECT_EQ(c.object->seeThrough > 0, hides) << c.name << (hides ? ", on the line" : ", off it");
        }
        MoveTo(c.object, D3DXVECTOR3(200, 0, 200));
    }
    Look();
    EXPECT_EQ(boy->seeThrough, 0) << "the boy himself never fades";
}

// The cloud drifts across the line of sight: the fade starts in the frame it comes between and
// ends the fade's length after it has gone; the faded cloud is drawn thinner.
TEST_F(SeeThroughStage, TheFadeStartsAndEndsWithTheBlocker) {
    auto* white = CreateZeroFilled<UnMoveRainCloud>();
    white->Initialize();
    GameContext::Instance().objects->Add(white);
    RainyMan* man = PlaceAtHome<RainyMan>(D3DXVECTOR3(0, 9, -12));
    std::vector<float> fade;
    std::vector<float> manFade;
    const int enters = 10;
    const int leaves = 30;
    for (int frame = 1; frame <= 50; ++frame) {
        bool between = frame >= enters && frame < leaves;
        // Only x changes: on the line for frames 10 to 29, well to the side otherwise.
        MoveTo(white, D3DXVECTOR3(between ? 0.0f : 60.0f, 20, -20));
        MoveTo(man, D3DXVECTOR3(between ? 0.0f : 40.0f, 9, -12));
        Look();
        fade.push_back(white->seeThrough);
        manFade.push_back(man->seeThrough);
        if (frame == enters - 1) {
            EXPECT_TRUE(man->Opaque()) << "solid, drawn first";
        }
        if (frame == enters) {
            EXPECT_FALSE(man->Opaque()) << "fading, drawn blended";
        }
        if (frame == leaves - 1) {
            EXPECT_LT(white->Opacity(), 0.3f) << "faded, it still shows a trace";
            EXPECT_GT(white->Opacity(), 0.0f);
        }
    }
    const float step = 1.0f / SeeThrough::kFadeFrames;
    for (int frame = 1; frame <= 50; ++frame) {
        // The frame of entry already shows one step, and the first frame after leaving is already
        // one step down. The fall is reckoned from 1, so the 20 frames between must be enough for
        // a full fade: kFadeFrames may not exceed 20.
        float expected = frame < enters ? 0.0f
                         : frame < leaves ? std::min(1.0f, step * static_cast<float>(frame - enters + 1))
                                          : std::max(0.0f, 1.0f - step * static_cast<float>(frame - leaves + 1));
        EXPECT_NEAR(fade[frame - 1], expected, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(manFade[frame - 1], expected, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(man->Opacity(), 1.0f) << "back to solid";
    EXPECT_TRUE(man->Opaque());
    // Without a boy to look at, a faded cloud comes back.
    white->seeThrough = 1;
    SeeThrough::Update(*GameContext::Instance().objects, kEye, nullptr);
    EXPECT_NEAR(white->seeThrough, 1 - step, 1e-5f);
}

}  // namespace
}  // namespace enemies_test
