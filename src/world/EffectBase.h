#pragma once
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

// A short-lived visual effect.
class EffectBase : public ObjectBase {
public:
    EffectBase() { id |= ObjectId::EffectGroup; }
};
