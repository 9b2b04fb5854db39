#pragma once
#include <vector>

#include "world/DamageBase.h"

// The swing's hit sphere: hits each matching object once in its life, never its owner.
class UnBreakDamage : public DamageBase {
public:
    UnBreakDamage();

    void Update() override;
    void Draw() override {}

    std::vector<ObjectBase*> hitList;
    ObjectBase* owner;
};
