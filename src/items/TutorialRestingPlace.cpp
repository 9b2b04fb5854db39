/*
 * Keeps the rain of the tutorial shelter: a fixed set of streaks is made once in the constructor,
 * handed to the object manager and kept here as raw pointers. Update measures how far the boy has
 * gone, and once the rain has begun it calls RainOn at each update, which moves those same streaks
 * back overhead instead of making new ones. Nothing here sets raining back to false, so returning
 * to the shelter does not end it.
 */
#include "items/TutorialRestingPlace.h"

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/ZeroFilled.h"
#include "enemies/EnemyRain.h"
#include "velokit/MatrixOps.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"
#include "world/ObjectFactory.h"

namespace {
constexpr float kDropHeight = 100.0f;
constexpr float kDropSpread = 60.0f;
}  // namespace

TutorialRestingPlace::TutorialRestingPlace() {
    id |= kId;
    std::shared_ptr<Velokit::CMesh>& cached =
        Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/RestPlace/RestingPlace.x");
    mesh = cached;
    radius = 1.1f * cached->boundingRadius;
    // A bounding radius of 3 gives a radius of 3.3 and a leaveDistance of 2.2, so the rain can
    // start while he is still inside radius.
    leaveDistance = radius / 1.5f;
    raining = false;
    ObjectManager& objects = *GameContext::Instance().objects;
    drops.reserve(kDrops);
    for (int i = 0; i < kDrops; ++i) {
        EnemyRain* drop = CreateZeroFilled<EnemyRain>();
        drop->Initialize();
        drop->damage = 0;
        drop->targetTestArmed = false;
        objects.Add(drop);
        drops.push_back(drop);
    }
    soakDrop = CreateZeroFilled<EnemyRain>();
    soakDrop->damage = 0;
    soakDrop->visible = false;
    objects.Add(soakDrop);
}

void TutorialRestingPlace::Update() {
    ObjectBase* boy = GameContext::Instance().FindObject(ObjectId::Player);
    // Without the boy the streaks fall on by themselves until he is back.
    if (boy == nullptr) return;
    D3DXVECTOR3 boyPosition = *boy->GetPosition();
    if (!raining) {
        D3DXVECTOR3 away = boyPosition - *GetPosition();
        // Height counts too, and standing exactly at leaveDistance is still near.
        if (D3DXVec3Length(&away) <= leaveDistance) return;
        ObjectFactory::CreateByName(world, "blackRain");
        raining = true;
    }
    RainOn(boyPosition);
}

void TutorialRestingPlace::RainOn(const D3DXVECTOR3& boy) {
    D3DXVECTOR3 away = boy - *GetPosition();
    D3DXVec3Normalize(&away, &away);
    // One unit beyond the boy, on the side away from the shelter.
    Velokit::SetRow(soakDrop->world, 3, boy + away + D3DXVECTOR3(0, kDropHeight, 0));
    soakDrop->falling = true;

    const D3DXMATRIX& view = GameContext::Instance().camera->world;
    D3DXVECTOR3 right = Velokit::Row(view, 0);
    D3DXVECTOR3 forward = Velokit::Row(view, 2);
    // Only x and z of the camera axes are used, so a tilted view shortens the spread: with forward
    // (0, -0.6, 0.8), an along of 50 moves a streak 40 in z.
    for (int i = kDrops - 1; i >= 0; --i) {
        float across = GameRandom::RandomRange(-kDropSpread, kDropSpread);
        float along = GameRandom::RandomRange(-kDropSpread, kDropSpread);
        EnemyRain* drop = drops[static_cast<size_t>(i)];
        Velokit::SetRow(drop->world, 3,
                        D3DXVECTOR3(boy.x + right.x * across + forward.x * along, boy.y + kDropHeight,
                                    boy.z + right.z * across + forward.z * along));
        drop->falling = true;
        drop->targetTestArmed = false;
    }
}

// Wet stone, like the houses.
void TutorialRestingPlace::Draw() {
    Velokit::ShaderManager::Instance().reflection.DrawObject(world, mesh, Opacity());
}
