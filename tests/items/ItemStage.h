#pragma once
// The real game data, a headless device, the silent sound device and an empty world, so that
// items, their effects and their sounds run as in a play, frame by frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/GameContext.h"
#include "world/ObjectBase.h"

namespace items_test {

// Something a grain can fly to: a sphere that counts what it is given.
class Target : public ObjectBase {
public:
    void Update() override {}
    void Draw() override {}
    void AddCount(int n) override {
        count += n;
        ++calls;
    }

    int calls;
};

class ItemStage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A target of that id and radius at the point, registered.
    Target* PlaceTarget(const D3DXVECTOR3& at, std::uint32_t targetId = 0x00800000, float targetRadius = 1.0f);
    // Frames as the play runs them: every object, then the deletions.
    static void Run(int frames);
    // Registered in any group.
    static bool IsRegistered(const ObjectBase* object);
    static ObjectManager& Objects() { return *GameContext::Instance().objects; }
    // How many registered objects are of class T.
    template <typename T>
    static int CountOf() {
        int n = 0;
        for (ObjectBase* object : Objects().Lit()) n += dynamic_cast<T*>(object) != nullptr;
        for (ObjectBase* object : Objects().Unlit()) n += dynamic_cast<T*>(object) != nullptr;
        return n;
    }
};

}  // namespace items_test
