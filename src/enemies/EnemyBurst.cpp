/*
 * Swaps an enemy for a cluster of puffs at its position, with one sound for them all.
 */
#include "enemies/EnemyBurst.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/Disperse.h"
#include "sound/SoundManager.h"

namespace {
constexpr int kPuffs = 10;
}  // namespace

// Call it once per enemy: nothing records the burst, so a second call adds ten more puffs.
void BurstIntoPuffs(ObjectBase& enemy, float puffSize) {
    ObjectManager& objects = *GameContext::Instance().objects;
    for (int i = 0; i < kPuffs; ++i) {
        Disperse* puff = CreateZeroFilled<Disperse>();
        puff->Start(puffSize, *enemy.GetPosition());
        objects.Add(puff);
    }
    SoundManager::Instance().PlayEffect(SoundManager::Disperse);
    objects.Kill(&enemy);
}
