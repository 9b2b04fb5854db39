#pragma once
// The boy on a small flat test stage: a square room with walls, the null device, scripted keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "player/PlayerBoy.h"
#include "items/UnMoveObstacle.h"
#include "player/Skylid.h"

namespace player_test {

class BoyStage : public ::testing::Test {
protected:
    static constexpr float kRoomHalf = 100.0f;
    static constexpr float kHouseHalf = 10.0f;
    static constexpr float kHouseHeight = 20.0f;

    void SetUp() override;
    void TearDown() override;

    // A boy standing (feet) at the point, facing +z, with the given Skylid bits.
    PlayerBoy* Spawn(const D3DXVECTOR3& feet, std::uint32_t skylidBits = 0);
    // Runs frames as the play does: keys, the boy's input, every object, the flush, the boy's draw.
    // Script frame numbers count from 1 at this call; each is called after a frame's draw.
    void Run(const std::string& script, int frames, const std::function<void(int)>& each = {});
    // Opens the held Skylid and waits until it has unfolded.
    void OpenSkylid();

    // A box house standing on the floor with its middle at (x, z); hollow, only a roof on posts.
    UnMoveObstacle* BuildHouse(float x, float z, bool hollow = false);

    D3DXVECTOR3 Feet() const;
    D3DXVECTOR3 Facing() const;
    // Ripples laid during the last frame.
    int NewRipples() const;

    PlayerBoy* boy = nullptr;
};

}  // namespace player_test
