// The rain as the stage files, the resting place and the scenes ask for it.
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
    static const ObjectManager::ObjectList& Effects() { return GameContext::Instance().GroupFor(ObjectId::EffectGroup); }
};

TEST_F(RainFactory, RainKindsHangTheirCurtainsRoundTheCameraWhateverThePlacement) {
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, 100, 20, -50);
    ObjectFactory::CreateByName(placement, "rain");
    ObjectFactory::CreateByName(placement, "blackRain");
    ASSERT_EQ(Effects().size(), 2u);
    auto* rain = dynamic_cast<RainBoard*>(Effects()[0]);
    auto* blackRain = dynamic_cast<BlackRainEffect*>(Effects()[1]);
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(blackRain, nullptr);
    EXPECT_EQ(dynamic_cast<BlackRainEffect*>(rain), nullptr);
    EXPECT_EQ(rain->id, 0x00200001u);
    for (RainBoard* curtain : {rain, static_cast<RainBoard*>(blackRain)}) {
        EXPECT_FALSE(curtain->board.texture.expired()) << "its picture is loaded when it is made";
        EXPECT_EQ(curtain->world._41, 0.0f) << "the placement is not used";
    }
    // Drawn, each curtain stands ahead of the camera, not at the placement.
    rain->Draw();
    EXPECT_EQ(rain->world._41, 0.0f);
    EXPECT_EQ(rain->world._43, 600.0f);
}

TEST_F(RainFactory, OnlyTheExactNamesAndTheRainsOwnIdMakeRain) {
    D3DXMATRIX placement;
    D3DXMatrixIdentity(&placement);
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
    GameContext::Instance().stage->weather = Weather{};
    ObjectFactory::SpawnRain();
    ASSERT_EQ(Effects().size(), 1u);
    auto* rain = dynamic_cast<RainBoard*>(Effects()[0]);
    ASSERT_NE(rain, nullptr);
    EXPECT_FALSE(rain->board.texture.expired());
    EXPECT_EQ(GameContext::Instance().objects->Unlit().size(), 1u) << "drawn with the unlit effects";
    Frame();
    EXPECT_NEAR(rain->scroll, 0.995f, 1e-6f);
}

}  // namespace
}  // namespace effects_test
