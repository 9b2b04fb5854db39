/*
 * Runs the game headless for effect tests, one context per test, and steps it a frame at a time.
 * SetUp has to succeed first, because the other methods all reach the world through the
 * GameContext singleton it initialises. FramesUntilGone repeats Frame and asks Alive after each
 * one, so an effect counts as gone in the frame whose FlushKills took it out of its group.
 */
#include "EffectStage.h"

#include <algorithm>
#include <filesystem>

#include "app/GameApp.h"
#include "velokit/ResourceCache.h"
#include "world/ObjectId.h"

namespace effects_test {

void EffectStage::SetUp() {
    std::filesystem::current_path(DRIZZLE_DATA_DIR);
    RunOptions options;
    options.noPace = true;
    ASSERT_TRUE(GameApp::Instance().InitializeHeadless(options));
    GameContext& context = GameContext::Instance();
    context.SetSeedOverride(5);
    context.Initialize();
    // The title's own rain goes: each test starts with nothing in the world.
    context.objects->ClearAll();
    Velokit::Camera& camera = *context.camera;
    D3DXMatrixIdentity(&camera.world);
    camera.ApplyView();
}

void EffectStage::TearDown() {
    GameContext::Instance().Finalize();
    // The pictures belong to this test's device.
    Velokit::ResourceCache::Instance().Clear();
}

void EffectStage::Frame() {
    GameContext& context = GameContext::Instance();
    context.objects->UpdateAll();
    context.objects->FlushKills();
    for (ObjectBase* effect : context.GroupFor(ObjectId::EffectGroup)) effect->Draw();
}

bool EffectStage::Alive(const ObjectBase* effect) const {
    const auto& effects = GameContext::Instance().GroupFor(ObjectId::EffectGroup);
    // Compares addresses only and never reads through effect, so the pointer may be asked about
    // after its object has been deleted.
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

int EffectStage::FramesUntilGone(const ObjectBase* effect, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        Frame();
        if (!Alive(effect)) return frame;
    }
    return limit + 1;
}

}  // namespace effects_test
