#pragma once
// The game's context on the null device with an empty object manager and the camera at the
// origin looking along +z, for effects to run frame by frame.
#include <gtest/gtest.h>

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "world/ObjectBase.h"

namespace effects_test {

class EffectStage : public ::testing::Test {
public:
    // Made zero-filled and registered, as their makers do.
    template <typename T>
    T* Make() {
        T* effect = CreateZeroFilled<T>();
        GameContext::Instance().objects->Add(effect);
        return effect;
    }

protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of play: every object's update, the deletions, then every effect's draw.
    void Frame();
    // Still registered (a killed effect is gone after its frame).
    bool Alive(const ObjectBase* effect) const;
    // Frames run until the effect has gone, at most limit; limit + 1 when it is still there.
    int FramesUntilGone(const ObjectBase* effect, int limit);
};

}  // namespace effects_test
