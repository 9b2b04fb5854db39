#include "enemies/UnBreakDamage.h"

#include <algorithm>

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/EffectShapes.h"
#include "effects/StrikeGrain.h"
#include "effects/StrikeLight.h"
#include "effects/StrikeWave.h"

namespace {

// A burst of light, a ring of air facing back along the blow, and golden grains.
void ThrowStrikeEffects(const D3DXVECTOR3& at, const D3DXVECTOR3& back) {
    ObjectManager& objects = *GameContext::Instance().objects;
    for (int i = 0; i < 20; ++i) {
        StrikeLight* light = CreateZeroFilled<StrikeLight>();
        light->Start(at);
        objects.Add(light);
    }
    StrikeWave* wave = CreateZeroFilled<StrikeWave>();
    wave->Start(at);
    EffectShapes::TurnZAlong(wave->world, back, false);
    objects.Add(wave);
    StrikeGrain* grains = CreateZeroFilled<StrikeGrain>();
    grains->Start(at);
    objects.Add(grains);
}

}  // namespace

UnBreakDamage::UnBreakDamage() {
    radius = 0;
    damage = 0;
    // The list gets its room with the first hit, so that a swing through the air allocates nothing.
}

void UnBreakDamage::Update() {
    GameContext& context = GameContext::Instance();
    const auto& group = context.GroupFor(target);
    D3DXVECTOR3 position = *GetPosition();
    for (int i = static_cast<int>(group.size()) - 1; i >= 0; --i) {
        ObjectBase* victim = group[i];
        if (victim == owner || (victim->id & target) != target) continue;
        if (std::find(hitList.begin(), hitList.end(), victim) != hitList.end()) continue;
        if (!victim->OverlapsPoint(&position, radius)) continue;
        D3DXVECTOR3 direction = *victim->GetPosition() - position;
        D3DXVec3Normalize(&direction, &direction);
        victim->ReceiveHit(&position, 2.0f, &direction, 1);
        victim->TouchedBy(owner);
        hitList.push_back(victim);
        ThrowStrikeEffects(position, -direction);
    }
}
