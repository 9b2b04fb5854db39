/*
 * Starts the headless game with a fixed seed, empties it of objects and sounds, and gives the
 * tests a countable target and a frame step to work with.
 */
#include "ItemStage.h"

#include <algorithm>

#include "../player/HeadlessGame.h"
#include "app/ZeroFilled.h"
#include "sound/SoundManager.h"

namespace items_test {

void ItemStage::SetUp() {
    // Set before the game starts, so that the start-up already runs under the override.
    GameContext::Instance().SetSeedOverride(7);
    StartHeadlessGame();
    Objects().ClearAll();
    SoundManager::Instance().StopAll();
}

void ItemStage::TearDown() {
    StopHeadlessGame();
}

Target* ItemStage::PlaceTarget(const D3DXVECTOR3& at, std::uint32_t targetId, float targetRadius) {
    // Target's calls has no initialiser and relies on the zero fill to start at 0.
    Target* target = CreateZeroFilled<Target>();
    target->id = targetId;
    target->radius = targetRadius;
    target->world(3, 0) = at.x;
    target->world(3, 1) = at.y;
    target->world(3, 2) = at.z;
    Objects().Add(target);
    return target;
}

// An object that ended during the update is deleted by the flush, so a pointer held by a test may
// be dead after this returns.
void ItemStage::Run(int frames) {
    for (int i = 0; i < frames; ++i) {
        Objects().UpdateAll();
        Objects().FlushKills();
    }
}

// Compares addresses only and never reads the object, so it can be asked about one that Run has
// already deleted.
bool ItemStage::IsRegistered(const ObjectBase* object) {
    const auto& lit = Objects().Lit();
    const auto& unlit = Objects().Unlit();
    return std::find(lit.begin(), lit.end(), object) != lit.end() ||
           std::find(unlit.begin(), unlit.end(), object) != unlit.end();
}

}  // namespace items_test
