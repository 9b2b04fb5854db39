/*
 * Sets up and drives the small stage that the player tests share. SetUp starts the headless game
 * and then swaps the ground's collision mesh for a generated room, Spawn puts a boy in it, and Run
 * plays scripted frames on him. The boy pointer links them, so Spawn must come before Run,
 * OpenSkylid, Feet or Facing.
 */
#include "BoyStage.h"

#include <cstdlib>
#include <filesystem>

#include "HeadlessGame.h"
#include "TestMeshes.h"
#include "app/GameApp.h"
#include "app/GameContext.h"
#include "app/KeyInput.h"
#include "app/ZeroFilled.h"
#include "effects/Ripples.h"
#include "platform/InputSource.h"
#include "sound/SoundManager.h"
#include "velokit/ResourceCache.h"

namespace player_test {

void BoyStage::SetUp() {
    StartHeadlessGame();
    GameContext& context = GameContext::Instance();
    // Being static, the room file is written once per process, while the mesh is fetched anew for
    // each test's fresh context.
    static const std::string room = WriteScratch("room.x", RoomMesh(kRoomHalf, 60.0f));
    context.stage->ground.collisionMesh = Velokit::ResourceCache::Instance().GetMesh(room);
}

void BoyStage::TearDown() {
    StopHeadlessGame();
}

PlayerBoy* BoyStage::Spawn(const D3DXVECTOR3& feet, std::uint32_t skylidBits) {
    GameContext& context = GameContext::Instance();
    // A test may spawn once per table row. The flush takes the previous boy out at once, so that
    // two never share the stage.
    if (boy != nullptr) {
        context.objects->Kill(boy);
        context.objects->FlushKills();
    }
    boy = CreateZeroFilled<PlayerBoy>();
    // State and position are filled in before the player's Spawn call below, so that it finds them
    // in place.
    boy->state |= skylidBits;
    boy->world(3, 0) = feet.x;
    boy->world(3, 1) = feet.y;
    boy->world(3, 2) = feet.z;
    context.player->boy = boy;
    context.player->Spawn();
    return boy;
}

void BoyStage::Run(const std::string& script, int frames, const std::function<void(int)>& each) {
    InputScript parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(script, error)) << error;
    InputSource::Instance().UseScript(parsed);
    GameContext& context = GameContext::Instance();
    for (int frame = 1; frame <= frames; ++frame) {
        // The order matters: keys are read before the boy acts on them, and kills are flushed
        // before the draw, so the callback sees no object killed in this frame.
        InputSource::Instance().BeginFrame(frame, nullptr);
        KeyInput::Instance().UpdateKeyboard();
        boy->HandleInput();
        context.objects->UpdateAll();
        context.objects->FlushKills();
        boy->Draw();
        if (each) each(frame);
    }
}

void BoyStage::OpenSkylid() {
    // Unfolding takes eleven frames, and the twelfth already runs fully open. X toggles, so this
    // expects a closed Skylid in his hand.
    Run("1 press X", 12);
    ASSERT_EQ(boy->skylid->openState, Skylid::Open);
    ASSERT_EQ(boy->state & PlayerBoy::HoldsSkylid, PlayerBoy::SkylidOpen);
}

UnMoveObstacle* BoyStage::BuildHouse(float x, float z, bool hollow) {
    static const std::string solid = WriteScratch("house.x", BoxMesh(kHouseHalf, kHouseHeight));
    static const std::string open = WriteScratch("shelter.x", ShelterMesh(kHouseHalf, kHouseHeight));
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, x, 0, z);
    UnMoveObstacle* house = CreateZeroFilled<UnMoveObstacle>();
    house->Place(&placement, hollow ? open : solid, 0x80400001);
    GameContext::Instance().objects->Add(house);
    return house;
}

D3DXVECTOR3 BoyStage::Feet() const { return D3DXVECTOR3(boy->world(3, 0), boy->world(3, 1), boy->world(3, 2)); }

D3DXVECTOR3 BoyStage::Facing() const { return D3DXVECTOR3(boy->world(2, 0), boy->world(2, 1), boy->world(2, 2)); }

int BoyStage::NewRipples() const {
    int count = 0;
    for (ObjectBase* effect : GameContext::Instance().GroupFor(ObjectId::EffectGroup)) {
        // The group holds other effects too, which the cast skips. A frames value of 1 picks out
        // the ripples of the frame just run.
        auto* ripples = dynamic_cast<Ripples*>(effect);
        if (ripples != nullptr && ripples->frames == 1) ++count;
    }
    return count;
}

}  // namespace player_test
