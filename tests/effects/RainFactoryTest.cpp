// The rain as the stage files, the resting place and the scenes ask for it.
#include <cmath>
#include <string>

#include "EffectStage.h"
#include "effects/BlackRainEffect.h"
#include "effects/RainBoard.h"
#include "world/ObjectFactory.h"
#include "world/ObjectId.h"

namespace effects_test {
namespace {

class RainFactory : public EffectStage {
protected:
    // Hands out the group by reference, so each call shows the effects made or removed since the
    // last one.
    static const ObjectManager::ObjectList& Effects() { return GameContext::Instance().GroupFor(ObjectId::EffectGroup); }
};

TEST_F(RainFactory, RainKindsHangTheirCurtainsRoundTheCameraWhateverThePlacement) {
    D3DXMATRIX placement;
    // Well away from the camera at the origin, so that a curtain which took its place from here
    // would show it.
    D3DXMatrixTranslation(&placement, 100, 20, -50);
    ObjectFactory::CreateByName(placement, "rain");
    ObjectFactory::CreateByName(placement, "blackRain");
    ASSERT_EQ(Effects().size(), 2u);
    // The indices rely on the group keeping the order of creation: rain first, then blackRain.
    auto* rain = dynamic_cast<RainBoard*>(Effects()[0]);
    auto* blackRain = dynamic_cast<BlackRainEffect*>(Effects()[1]);
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(blackRain, nullptr);
    // BlackRainEffect derives from RainBoard, so the cast to RainBoard alone would accept either
    // kind; this one shows that "rain" made the plain kind.
    EXPECT_EQ(dynamic_cast<BlackRainEffect*>(rain), nullptr);
    EXPECT_EQ(rain->id, 0x00200001u);
    for (RainBoard* curtain : {rain, static_cast<RainBoard*>(blackRain)}) {
        EXPECT_FALSE(curtain->board.texture.expired()) << "its picture is loaded when it is made";
        EXPECT_EQ(curtain->world._41, 0.0f) << "the placement is not used";
    }
    // Drawn, each curtain stands ahead of the camera, not at the placement.
    rain->Draw();
    EXPECT_EQ(rain->world._41, 0.0f);
    // The camera looks along +z from the origin, so 600 ahead is x 0, z 600. Shifted by the
    // placement it would be x 100, z 550.
    EXPECT_EQ(rain->world._43, 600.0f);
}

// Wherever the camera looks, each curtain hangs upright and faces it square on.
TEST_F(RainFactory, TheCurtainsHangUprightFacingTheCameraWhereverItLooks) {
    D3DXMATRIX placement;
    D3DXMatrixIdentity(&placement);
    ObjectFactory::CreateByName(placement, "rain");
    ObjectFactory::CreateByName(placement, "blackRain");
    const struct {
        const char* name;
        float yaw, pitch;  // degrees
    } cases[] = {
        {"ahead", 0, 0}, {"to the right", 90, 0}, {"behind", 180, 0}, {"to the left", -90, 0},
        {"half right", 45, 0}, {"down at the ground", 120, 35}, {"up into the sky", -30, -40},
    };
    Velokit::Camera& camera = *GameContext::Instance().camera;
    for (const auto& c : cases) {
        D3DXMATRIX pitch;
        D3DXMATRIX yaw;
        D3DXMatrixRotationX(&pitch, c.pitch * 0.017453f);
        D3DXMatrixRotationY(&yaw, c.yaw * 0.017453f);
        // With D3DX row vectors the left factor acts first: the camera tilts about its own x axis
        // and is then turned about the upright one, which keeps its horizon level. A positive
        // pitch looks down.
        camera.world = pitch * yaw;
        camera.ApplyView();
        // The pitch is left out on purpose: a curtain follows only the heading. At yaw 90 this is
        // (1, 0, 0), so the last layer should stand at x 600, z 0, however far the camera tilts.
        const D3DXVECTOR3 facing(std::sin(c.yaw * 0.017453f), 0, std::cos(c.yaw * 0.017453f));
        for (ObjectBase* curtain : Effects()) {
            curtain->Draw();
            const D3DXMATRIX& w = curtain->world;
            EXPECT_NEAR(w._21, 0, 1e-4f) << c.name;
            EXPECT_NEAR(w._22, 1, 1e-4f) << c.name << ": upright";
            EXPECT_NEAR(w._23, 0, 1e-4f) << c.name;
            EXPECT_NEAR(w._31, facing.x, 1e-4f) << c.name << ": square on";
            EXPECT_NEAR(w._32, 0, 1e-4f) << c.name;
            EXPECT_NEAR(w._33, facing.z, 1e-4f) << c.name << ": square on";
            // The farthest layer, the last drawn, ahead of the camera.
            EXPECT_NEAR(w._41, facing.x * 600, 1e-2f) << c.name;
            // The tolerance is wider than for the axes because the distance multiplies any error
            // in them: 0.00001 off in the facing is already 0.006 here.
            EXPECT_NEAR(w._43, facing.z * 600, 1e-2f) << c.name;
        }
    }
}

TEST_F(RainFactory, OnlyTheExactNamesAndTheRainsOwnIdMakeRain) {
    D3DXMATRIX placement;
    D3DXMatrixIdentity(&placement);
    // Near misses in case and spacing. Nothing is cleared between them, so a curtain made by one
    // name fails the check for every later name too.
    for (const char* name : {"Rain", "rain ", "blackrain", "black Rain", ""}) {
        ObjectFactory::CreateByName(placement, name);
        EXPECT_TRUE(Effects().empty()) << "'" << name << "'";
    }
    ObjectFactory::CreateById(0, placement);
    EXPECT_TRUE(Effects().empty()) << "the black rain has no id to be made by";
    ObjectFactory::CreateById(0x00200001, placement);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_NE(dynamic_cast<RainBoard*>(Effects()[0]), nullptr);
    EXPECT_TRUE(ObjectFactory::NameOf(0x00200001).empty()) << "the editor does not save rain";
}

TEST_F(RainFactory, SpawnedRainIsReadyAndFalls) {
    // Set before the rain is spawned, so that the result does not hang on the weather the context
    // started with.
    GameContext::Instance().stage->weather = Weather{};
    ObjectFactory::SpawnRain();
    // SetUp left the world empty, so a count of one here and in the unlit list is the spawned rain
    // alone.
    ASSERT_EQ(Effects().size(), 1u);
    auto* rain = dynamic_cast<RainBoard*>(Effects()[0]);
    ASSERT_NE(rain, nullptr);
    EXPECT_FALSE(rain->board.texture.expired());
    EXPECT_EQ(GameContext::Instance().objects->Unlit().size(), 1u) << "drawn with the unlit effects";
    Frame();
    // The value after exactly one update; another Frame before this line would move the scroll on.
    EXPECT_NEAR(rain->scroll, 0.995f, 1e-6f);
}

}  // namespace
}  // namespace effects_test
