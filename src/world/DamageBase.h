#pragma once
#include <cstdint>

#include "world/ObjectBase.h"
#include "world/ObjectId.h"

// Something that only hurts: enemy rain, water balls, the swing's strike.
class DamageBase : public ObjectBase {
public:
    DamageBase() : target(0), state(0), damage(0) { id |= ObjectId::DamageGroup; }

    // The id of the one object it hurts, or a group mask.
    std::uint32_t target;
    std::int32_t state;
    std::int32_t damage;
};
