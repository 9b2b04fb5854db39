#include "enemies/UnBreakDamage.h"

#include <algorithm>

#include "app/GameContext.h"

UnBreakDamage::UnBreakDamage() {
    radius = 0;
    damage = 0;
    // A swing meets a handful of characters at most; reserve so that hitting them allocates nothing.
    hitList.reserve(16);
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
    }
}
