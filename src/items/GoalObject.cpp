/*
 * Turns the goal's mesh in place and draws it without fog. Place starts two effects: the sparkle
 * is handed to the object list and not kept, while the beacon is remembered so that the destructor
 * can end it.
 */
#include "items/GoalObject.h"

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/ZeroFilled.h"
#include "effects/GoalBeacon.h"
#include "effects/SunGrain.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"

GoalObject::GoalObject() {
    id |= kId;
    std::shared_ptr<Velokit::CMesh>& cached = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Goal/GoalAura.x");
    mesh = cached;
    // With no mesh the touch radius is 0; a bounding radius of 12 gives 6.
    radius = cached != nullptr ? 0.5f * cached->boundingRadius : 0.0f;
}

void GoalObject::Place(const D3DXMATRIX* placement) {
    world = *placement;
    SunGrain* sparkle = CreateZeroFilled<SunGrain>();
    sparkle->Start(30.0f, *GetPosition(), 40, 5);
    GameContext::Instance().objects->Add(sparkle);
    beacon = CreateZeroFilled<GoalBeacon>();
    beacon->Place(*GetPosition() - D3DXVECTOR3(0, 6, 0));
    GameContext::Instance().objects->Add(beacon);
}

GoalObject::~GoalObject() {
    // Set only in Place; before that the test relies on zeroed memory.
    if (beacon != nullptr) GameContext::Instance().objects->Kill(beacon);
}

void GoalObject::Update() {
    Velokit::PreRotateY(world, 1);
}

void GoalObject::Draw() {
    GraphicsDevice::Instance().WithoutFog(
        [&] { Velokit::ShaderManager::Instance().model.DrawObject(world, mesh, Opacity()); });
}
