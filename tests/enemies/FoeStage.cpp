/*
 * Advances the enemy tests' world frame by frame and answers questions about what is in it. Step
 * drives whatever the tests have placed through the shared ObjectManager, and the queries read
 * that manager and the sound manager between frames.
 */
#include "FoeStage.h"

#include <algorithm>
#include <cmath>

#include "app/ZeroFilled.h"
#include "sound/SoundManager.h"

namespace enemies_test {

void FoeStage::Step(int frames) {
    ObjectManager& objects = *GameContext::Instance().objects;
    for (int i = 0; i < frames; ++i) {
        objects.UpdateAll();
        // Flushed before the draw loop, so an object killed in this frame's update is not drawn in
        // it.
        objects.FlushKills();
        // Rain-men and clouds pose their parts as they are drawn.
        for (ObjectBase* character : objects.GroupFor(ObjectId::CharacterGroup)) character->Draw();
    }
}

BoyDummy* FoeStage::PlaceDummy(const D3DXVECTOR3& at) {
    BoyDummy* dummy = CreateZeroFilled<BoyDummy>();
    dummy->MoveTo(at);
    GameContext::Instance().objects->Add(dummy);
    return dummy;
}

bool FoeStage::Registered(const ObjectBase* object) {
    // Compares addresses without reading through the pointer, so a test may ask about an object
    // that is already deleted.
    const ObjectManager& objects = *GameContext::Instance().objects;
    for (const auto* list : {&objects.Lit(), &objects.Unlit()}) {
        if (std::find(list->begin(), list->end(), object) != list->end()) return true;
    }
    return false;
}

bool FoeStage::Playing(int sound) { return SoundManager::Instance().IsEffectPlaying(sound); }

void FoeStage::StopSounds() { SoundManager::Instance().StopAll(); }

D3DXVECTOR3 PositionOf(const ObjectBase& object) { return PositionOf(object.world); }

D3DXVECTOR3 PositionOf(const D3DXMATRIX& place) { return D3DXVECTOR3(place._41, place._42, place._43); }

float Yaw(const ObjectBase& object) {
    // Facing +x gives atan2(1, 0), which is 90 degrees.
    return std::atan2(object.world._31, object.world._33) * 57.295776f;
}

}  // namespace enemies_test
