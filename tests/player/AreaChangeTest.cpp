/*
 * Runs an area switch through a StagePlayWorld and checks what the new boy keeps and where the
 * camera then looks. Both tests set nextArea, nextEntrance and changePending on the stage, call
 * SwitchArea, and then fetch the new boy from context.player. The camera test writes a small data
 * folder for each case and makes it the working directory during the switch, because the area path
 * is relative.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "scenes/StagePlayWorld.h"
#include "stage/StageFile.h"

namespace player_test {
namespace {

using AreaChange = BoyStage;

TEST_F(AreaChange, TheNewBoyKeepsLifeAndSkylidAndStartsAtTheEntrance) {
    GameContext& context = GameContext::Instance();
    PlayerBoy* old = Spawn(D3DXVECTOR3(5, 0, 5), PlayerBoy::SkylidClosed);
    OpenSkylid();
    old->life = 60;
    // Leftovers that must not carry over: the state is later compared as a whole, so a single
    // stray bit fails the test.
    old->state |= PlayerBoy::Drenched | PlayerBoy::KnockedBack;
    old->invincibleFrames = 20;
    old->moveSpeed = 0.5f;
    old->AddCount(3);
    context.stage->nextArea = 1;
    context.stage->nextEntrance = 1;
    context.stage->changePending = true;

    StagePlayWorld world;
    world.SwitchArea();
    // The fixture's pointer has to follow the switch, since Run and Facing work on boy. From here
    // on old is compared but not read.
    boy = context.player->boy;
    ASSERT_NE(boy, old);
    EXPECT_EQ(context.FindObject(ObjectId::Player), boy) << "registered; the old one went with the area";
    EXPECT_EQ(boy->life, 60);
    EXPECT_EQ(boy->state, PlayerBoy::SkylidOpen);
    EXPECT_EQ(boy->count, 3) << "the play's gathered light goes on counting";
    EXPECT_EQ(*context.sunCount, 3);
    EXPECT_EQ(boy->invincibleFrames, 0);
    EXPECT_EQ(boy->moveSpeed, 0.0f);
    const Entrance* entrance = nullptr;
    for (const auto& e : context.stage->entrances) {
        if (e->id == 1) entrance = e.get();
    }
    ASSERT_NE(entrance, nullptr) << "area 1 has an entrance 1";
    EXPECT_TRUE(boy->world == entrance->world);

    // Carried over open, the canopy folds from fully open, one rib step a frame.
    EXPECT_EQ(boy->skylid->openState, Skylid::Open);
    std::vector<int> poses;
    // Ten frames step the pose from 9 down to 0, and the eleventh shows that it stays there.
    Run("1 press X", 11, [&](int) { poses.push_back(boy->skylid->poseFrame); });
    EXPECT_EQ(poses, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(boy->skylid->openState, Skylid::Closed);
}

// An area of its own whose entrance 1 faces the way the case asks, beside links to the real data.
std::filesystem::path AreaWithEntranceFacing(float degrees) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("drizzle_area_turn_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Stage" / "Area");
    for (const char* linked : {"Resources", "FxFiles"}) fs::create_directory_symlink(fs::path(DRIZZLE_DATA_DIR) / linked, dir / linked);
    D3DXMATRIX entrance;
    D3DXMatrixRotationY(&entrance, degrees * 0.017453f);
    // The unnamed stream closes at the end of this statement, so the area file is complete before
    // SwitchArea reads it.
    std::ofstream(dir / StageFile::AreaPath(7)) << StageFile::FormatArea({{1}, {}, {{entrance, 1}}, {}});
    return dir;
}

// Degrees from 0 to 180 between two directions seen from above. The arguments are copies, so
// flattening them leaves the caller's vectors alone. The clamp keeps a dot product rounded just
// past 1 from making acos return NaN.
float FlatAngle(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    a.y = b.y = 0;
    D3DXVec3Normalize(&a, &a);
    D3DXVec3Normalize(&b, &b);
    return std::acos(std::clamp(D3DXVec3Dot(&a, &b), -1.0f, 1.0f)) * 57.29578f;
}

// After the switch the play camera, placed by its next follow, looks the way the new boy faces,
// whichever way the camera looked before.
TEST_F(AreaChange, TheCameraTurnsToLookTheWayTheNewBoyFaces) {
    GameContext& context = GameContext::Instance();
    Velokit::Camera& camera = *context.camera;
    const struct {
        float entranceFacing;
        float cameraYaw;
    } cases[] = {
        {0, 0}, {0, 135}, {90, 0}, {-90, 30}, {180, 10}, {180, 350}, {-135, 200}, {30, -60}, {60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("entrance facing " + std::to_string(c.entranceFacing) + ", camera yaw " + std::to_string(c.cameraYaw));
        std::filesystem::path area = AreaWithEntranceFacing(c.entranceFacing);
        Spawn(D3DXVECTOR3(0, 0, 0));
        camera.pitch = -20;
        camera.yaw = c.cameraYaw;
        camera.UpdateFollow(boy->GetPosition());
        context.stage->nextArea = 7;
        context.stage->nextEntrance = 1;
        context.stage->changePending = true;

        // The folder is current only around the switch: the next round's Spawn needs the real data
        // again, and the folder is deleted at the end of the round.
        std::filesystem::current_path(area);
        StagePlayWorld world;
        world.SwitchArea();
        std::filesystem::current_path(DRIZZLE_DATA_DIR);
        boy = context.player->boy;
        // An entrance turned by 90 gives (1, 0, 0) here. The camera is compared with Facing()
        // below, which proves nothing unless he faces this way first.
        ASSERT_LT(FlatAngle(Facing(), D3DXVECTOR3(std::sin(c.entranceFacing * 0.017453f), 0,
                                                  std::cos(c.entranceFacing * 0.017453f))), 0.1f)
            << "he stands at the entrance";
        camera.UpdateFollow(boy->GetPosition());
        EXPECT_LT(FlatAngle(camera.Forward(), Facing()), 0.2f);
        std::filesystem::remove_all(area);
    }
}

}  // namespace
}  // namespace player_test
