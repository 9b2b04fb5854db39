#include "enemies/WaterBall.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/SplashWaterEffect.h"
#include "sound/SoundManager.h"
#include "velokit/ResourceCache.h"
#include "velokit/ShaderManager.h"

namespace {
// Closer than this to the ground or an obstacle along its flight, it bursts.
constexpr float kBurstDistance = 3.0f;
}  // namespace

WaterBall::WaterBall() {
    id |= ObjectId::LitPass | ObjectId::DamageGroup;
    radius = 1.0f;
    target = ObjectId::Player;
    state = Flying;
    speed = 1.15f;
    mesh = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/WaterBall/WaterBall.x");
    direction = D3DXVECTOR3(0, 0, 0);
    travelled = 0;
    splash = CreateZeroFilled<SplashWaterEffect>();
    GameContext::Instance().objects->Add(splash);
}

WaterBall::~WaterBall() {
    // Broken by distance or without a direction: the spray bursts every way as the ball goes.
    if (splash != nullptr) splash->Burst(*GetPosition());
}

void WaterBall::Update() {
    if (state != Flying) return;
    D3DXVECTOR3 back = -direction;
    splash->EmitTrail(*GetPosition(), back);
    D3DXMATRIX spin;
    const D3DXVECTOR3 spinAxis(0, 1, 0.5f);
    D3DXMatrixRotationAxis(&spin, &spinAxis, 0.34906f);
    world = spin * world;
    *GetPosition() += direction * speed;
    travelled += speed;

    if (NearWall()) {
        Burst(nullptr);
        return;
    }
    // No boy in the world: nobody to hit, the ball flies on.
    ObjectBase* boy = GameContext::Instance().FindObject(target);
    if (boy != nullptr && boy->OverlapsPoint(GetPosition(), radius)) {
        boy->ReceiveHit(GetPosition(), 2.0f, &direction, 10);
        Burst(&direction);
        return;
    }
    if (travelled > kReach) {
        state = Broken;
        SoundManager::Instance().PlayEffect(SoundManager::BreakWater);
        GameContext::Instance().objects->Kill(this);
    }
}

bool WaterBall::NearWall() const {
    GameContext& context = GameContext::Instance();
    D3DXVECTOR3 position(world._41, world._42, world._43);
    float distance = 0;
    if (context.stage != nullptr && context.stage->ground.RayTest(&position, &direction, &distance) &&
        distance < kBurstDistance) {
        return true;
    }
    const auto& obstacles = context.GroupFor(ObjectId::ObstacleGroup);
    for (int i = static_cast<int>(obstacles.size()) - 1; i >= 0; --i) {
        // Obstacles write their contact normal into the direction: they get a copy, the flight keeps its own.
        D3DXVECTOR3 along = direction;
        if (obstacles[i]->Collide(&position, radius, &along, &distance) && distance < kBurstDistance) return true;
    }
    return false;
}

void WaterBall::Burst(const D3DXVECTOR3* against) {
    D3DXVECTOR3 position = *GetPosition();
    ReceiveHit(&position, 0.0f, against, 0);
}

void WaterBall::ReceiveHit(const D3DXVECTOR3*, float, const D3DXVECTOR3* against, int) {
    // Broken already (a shield and a hit in one frame): it bursts once.
    if (state != Flying) return;
    state = Broken;
    GameContext::Instance().objects->Kill(this);
    SoundManager::Instance().PlayEffect(SoundManager::BreakWater);
    if (against != nullptr) {
        splash->BurstAgainst(*GetPosition(), *against);
        splash = nullptr;
    }
}

bool WaterBall::Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3*, float* outDistance) {
    *outDistance = 0;
    return OverlapsSphere(pointRadius, point);
}

void WaterBall::Draw() {
    Velokit::ShaderManager::Instance().model.DrawObject(world, mesh);
}
