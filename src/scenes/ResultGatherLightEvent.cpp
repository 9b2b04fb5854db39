/*
 * Counts frames between grains and sets each new one flying at the sun, until as many have
 * appeared as were gathered or the sun is gone.
 */
#include "scenes/ResultGatherLightEvent.h"

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/ZeroFilled.h"
#include "items/LightGrain.h"
#include "items/SunnyMaterial.h"
#include "velokit/MatrixOps.h"

void ResultGatherLightEvent::Update() {
    ++timer;
    // The first grain comes on frame 31; after 10 the wait is 22 frames, after 33 a single one.
    if (static_cast<float>(timer) > 30.0f - 0.9f * static_cast<float>(spawned)) {
        Spawn();
        timer = 0;
    }
}

// Each grain appears on a sphere about the sun that grows with it.
void ResultGatherLightEvent::Spawn() {
    GameContext& context = GameContext::Instance();
    ObjectBase* sun = context.FindObject(SunnyMaterial::kId);
    if (sun == nullptr || spawned >= *context.sunCount) return;
    LightGrain* grain = CreateZeroFilled<LightGrain>();
    D3DXVECTOR3 xAxis = Velokit::Row(sun->world, 0);
    // The first row's length is the sun's scale: 0.5 gives a radius of 7.5.
    D3DXVECTOR3 at = GameRandom::RandomDirection(1, 1, 1) * (15.0f * D3DXVec3Length(&xAxis)) + *sun->GetPosition();
    grain->Appear(&at);
    grain->target = sun;
    context.objects->Add(grain);
    ++spawned;
}
