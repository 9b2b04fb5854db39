#include "enemies/EnemyRain.h"

#include <cmath>

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/SplashRainEffect.h"
#include "platform/PortableMath.h"
#include "sound/SoundManager.h"
#include "velokit/Billboard.h"

namespace {
constexpr int kRainOnSkylid = 14;
constexpr float kOwnRadius = 1.0f;

float Flat(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return PortableMath::Hypot(a.x - b.x, a.z - b.z); }
}  // namespace

EnemyRain::EnemyRain() {
    id |= kId;
    radius = kOwnRadius;
    target = ObjectId::Player;
    splash = CreateZeroFilled<SplashRainEffect>();
    GameContext::Instance().objects->Add(splash);
    board.SetTexture("Resources/Texture/enemyRain.png", 640, 640, 0);
    scroll = 0;
    length = 0;
    speed = 0;
    halfWidth = 0;
    falling = false;
    disposeWhenIdle = false;
    targetTestArmed = true;
    visible = true;
}

EnemyRain::~EnemyRain() { GameContext::Instance().objects->Kill(splash); }

void EnemyRain::Initialize() {
    halfWidth = 2.0f;
    length = 0;
    ShapeBoard();
}

void EnemyRain::Update() {
    if (!falling) {
        if (disposeWhenIdle) GameContext::Instance().objects->Kill(this);
        return;
    }
    TestTarget();
    length += speed;
    world._42 -= 1.0f;
    speed += 0.5f;

    D3DXVECTOR3 head = *GetPosition();
    float d = 0;
    Stage* stage = GameContext::Instance().stage;
    bool groundBelow = stage != nullptr && stage->ground.RayDown(&head, &d, nullptr);
    if (groundBelow) CutAt(d);
    CutByObstacles();
    // Over empty space (or with the head sunk below the ground) the streak stops.
    if (!groundBelow) falling = false;

    ShapeBoard();
    scroll -= 0.04f;
    if (scroll < 0) scroll += 1;
}

void EnemyRain::TestTarget() {
    if (!targetTestArmed) {
        targetTestArmed = true;
        return;
    }
    // Without the boy in the world (the editor, the result screen) there is no one to hurt.
    ObjectBase* victim = GameContext::Instance().FindObject(target);
    if (victim == nullptr) return;
    D3DXVECTOR3 head = *GetPosition();
    D3DXVECTOR3 at = *victim->GetPosition();
    if (length <= head.y - at.y) return;
    D3DXVECTOR3 point(head.x, at.y, head.z);
    if (!victim->OverlapsPoint(&point, kOwnRadius)) return;
    victim->ReceiveHit(&point, 0.0f, nullptr, damage);
    victim->TouchedBy(this);
}

bool EnemyRain::CutAt(float d) {
    if (length <= d) return false;
    length = d;
    D3DXVECTOR3 head = *GetPosition();
    splash->Emit(D3DXVECTOR3(head.x, head.y - d, head.z), 1.0f);
    speed = 0;
    return true;
}

void EnemyRain::CutByObstacles() {
    D3DXVECTOR3 head = *GetPosition();
    const D3DXVECTOR3 down(0, -1, 0);
    const auto& obstacles = GameContext::Instance().GroupFor(ObjectId::ObstacleGroup);
    for (int i = static_cast<int>(obstacles.size()) - 1; i >= 0; --i) {
        ObjectBase* obstacle = obstacles[i];
        D3DXVECTOR3 offset = *obstacle->GetPosition() - head;
        float e = D3DXVec3Length(&offset);
        // A head inside the obstacle's sphere, or nearly on its position, is not tested.
        if (obstacle->radius > e || kOwnRadius > e) continue;
        float d = 0;
        if (obstacle->RayTest(&head, &down, &d) && CutAt(d)) return;
    }
}

void EnemyRain::ShapeBoard() {
    const float xs[4] = {-halfWidth, halfWidth, halfWidth, -halfWidth};
    const float ys[4] = {0, 0, -length, -length};
    const float us[4] = {0, halfWidth, halfWidth, 0};
    const float vs[4] = {scroll, scroll, scroll + 1, scroll + 1};
    for (int i = 0; i < 4; ++i) {
        board.vertices[i].x = xs[i];
        board.vertices[i].y = ys[i];
        board.vertices[i].z = 0;
        board.vertices[i].u = us[i];
        board.vertices[i].v = vs[i];
    }
}

void EnemyRain::Draw() {
    if (!falling || !visible) return;
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, world._41, world._42, world._43);
    D3DXMATRIX turn;
    Velokit::MakeYAxisBillboard(&turn);
    world = turn * place;
    board.Draw(world);
}

void EnemyRain::ReceiveHit(const D3DXVECTOR3* point, float amount, const D3DXVECTOR3*, int) {
    length -= amount;
    speed = 0;
    splash->Emit(*point, 1.75f);
    // A streak left falling onto the canopy ends once its top has come down to it; otherwise its
    // last stretch would slip past the canopy's edge onto the boy beneath.
    if (point->y >= GetPosition()->y) falling = false;
}

bool EnemyRain::Collide(const D3DXVECTOR3* point, float pointRadius, D3DXVECTOR3*, float* depth) {
    if (!falling) return false;
    D3DXVECTOR3 head = *GetPosition();
    *depth = point->y - (head.y - length);
    if (*depth < 0) return false;
    float e = Flat(*point, head);
    if (!(pointRadius > e || kOwnRadius > e)) return false;
    SoundManager::Instance().StartEffect(kRainOnSkylid);
    // Held above the whole streak, the canopy stops it at once.
    if (point->y > head.y) falling = false;
    return true;
}
