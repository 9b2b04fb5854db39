/*
 * Keeps the Skylid's shape and its effect on damage objects, whether it lies in an area as an item
 * or is held by the boy. openState picks the mesh that is drawn and ray tested, and in Middle the
 * ribs and panels placed by Pose are drawn as well. For a held one the boy sets world in his Draw
 * and then calls OpenStep or CloseStep, while his Update calls the swing, guard or rain step.
 * Swinging carries a hit sphere along the shaft; guarding and rain share Shield, which differs
 * only in where it probes and which side it covers.
 */
#include "player/Skylid.h"

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/ZeroFilled.h"
#include "effects/PathLight.h"
#include "enemies/UnBreakDamage.h"
#include "player/PlayerBoy.h"
#include "velokit/CMesh.h"
#include "velokit/ShaderManager.h"
#include "velokit/ResourceCache.h"

namespace {

// Indexed by OpenState, so the order must stay closed, middle, open.
const char* const kStateMeshes[3] = {
    "Resources/Mesh/Skylid/CloseSkylid.x",
    "Resources/Mesh/Skylid/MiddleSkylid.x",
    "Resources/Mesh/Skylid/OpenSkylid.x",
};

// The horizontal axis each rib tilts about as the canopy opens.
const D3DXVECTOR3 kRibAxes[Skylid::kRibCount] = {
    {1, 0, 0}, {0.5f, 0, 0.5f}, {0, 0, 1}, {-1, 0, 1}, {-1, 0, 0}, {-1, 0, -1}, {0, 0, -1}, {1, 0, -1},
};

// Both angles are about 45 degrees: a rib tilts that far when open, and eight panels that far
// apart close the circle.
constexpr float kRibTilt = 0.7853982f;
constexpr float kPanelTurn = 0.785385f;
constexpr float kShieldRadius = 5.0f;

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m(row, 0), m(row, 1), m(row, 2)); }

ObjectManager& Objects() { return *GameContext::Instance().objects; }

// One rib or panel with the light and camera the object draw has just set.
void DrawPart(Velokit::ModelShader& shader, const Velokit::CMesh* mesh, const D3DXMATRIX& place) {
    if (mesh == nullptr) return;
    shader.effect->SetMatrix("mW", &place);
    shader.DrawMesh(*mesh);
}

}  // namespace

// The meshes are held weakly and have to be locked before use. The path light goes to the object
// manager, and the pointer kept here serves to feed it and to kill it in the destructor.
Skylid::Skylid() {
    id |= kId;
    touched = false;
    for (int i = 0; i < 3; ++i) meshes[i] = Velokit::ResourceCache::Instance().GetMesh(kStateMeshes[i]);
    ribMesh = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Skylid/SkylidBone.x");
    panelMesh = Velokit::ResourceCache::Instance().GetMesh("Resources/Mesh/Skylid/SkylidSkin.x");
    for (int i = 0; i < kRibCount; ++i) {
        D3DXMatrixIdentity(&ribMatrices[i]);
        D3DXMatrixIdentity(&panelMatrices[i]);
    }
    pathLight = CreateZeroFilled<PathLight>();
    Objects().Add(pathLight);
    poseFrame = 0;
    openState = Closed;
    radius = 5.5f;
    attack = nullptr;
    owner = nullptr;
}

Skylid::~Skylid() {
    Objects().Kill(pathLight);
    if (attack != nullptr) Objects().Kill(attack);
}

D3DXVECTOR3 Skylid::Shaft() const { return Row(world, 1); }

void Skylid::Draw() {
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->SetRenderState(D3DRS_LIGHTING, 1);
    Velokit::ModelShader& shader = Velokit::ShaderManager::Instance().model;
    shader.DrawObject(world, meshes[openState]);
    // Ribs and panels show only while folding. The step called before this draw either poses them
    // for the current world or leaves Middle, so old matrices are not drawn.
    if (openState != Middle || shader.effect == nullptr) return;
    std::shared_ptr<Velokit::CMesh> rib = ribMesh.lock();
    std::shared_ptr<Velokit::CMesh> panel = panelMesh.lock();
    for (int i = kRibCount - 1; i >= 0; --i) {
        DrawPart(shader, rib.get(), ribMatrices[i]);
        DrawPart(shader, panel.get(), panelMatrices[i]);
    }
}

bool Skylid::RayTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* outDistance) {
    std::shared_ptr<Velokit::CMesh> mesh = meshes[openState].lock();
    return mesh != nullptr && Velokit::IntersectMesh(*mesh, world, *origin, *direction, outDistance);
}

bool Skylid::RayTestPlaced(const D3DXMATRIX* place, int, const D3DXVECTOR3* direction, float* outDistance) {
    std::shared_ptr<Velokit::CMesh> mesh = meshes[openState].lock();
    return mesh != nullptr && Velokit::IntersectMesh(*mesh, *place, Row(*place, 3), *direction, outDistance);
}

void Skylid::Strike() { touched = true; }

// Whatever touches it, the lying item is used up; the boy marks his own Skylid as held instead.
void Skylid::TouchedBy(ObjectBase*) { Objects().Kill(this); }

void Skylid::SwingStep() {
    D3DXVECTOR3 position = *GetPosition();
    D3DXVECTOR3 shaft = Shaft();
    // The first frame of a swing creates the sphere and later ones only move it, until the boy
    // drops it and clears the pointer.
    if (attack == nullptr) {
        attack = CreateZeroFilled<UnBreakDamage>();
        attack->owner = owner;
        attack->radius = 3.0f;
        attack->target = 0x800000;
        Objects().Add(attack);
    }
    D3DXVECTOR3 reach = position + shaft * 3.0f;
    attack->world(3, 0) = reach.x;
    attack->world(3, 1) = reach.y;
    attack->world(3, 2) = reach.z;
    pathLight->AddSegment(position, D3DXVECTOR3(0, 0, 0), shaft * 7.0f);
}

void Skylid::GuardStep() {
    D3DXVECTOR3 shaft = Shaft();
    // The probe sits 5 units up the shaft. A negative value means the damage object lies farther
    // along the shaft than that point.
    D3DXVECTOR3 point = *GetPosition() + shaft * 5.0f;
    // Held up, it meets what lies beyond the canopy, one a frame.
    Shield(point, shaft, point, [](float along) { return along < 0; }, true);
}

void Skylid::RainStep(const D3DXVECTOR3* boyCenter) {
    // Measured from his centre along the world's up, however the shaft leans. An object 3 across
    // and 4 up gives -0.8 and is stopped; one level with him gives 0 and passes.
    D3DXVECTOR3 canopy = *GetPosition() + Shaft() * 6.5f;
    // Merely held open, it stops everything falling on him from above.
    Shield(*boyCenter, D3DXVECTOR3(0, 1, 0), canopy, [](float along) { return along <= -0.25f; }, false);
}

void Skylid::Shield(const D3DXVECTOR3& probe, const D3DXVECTOR3& axis, const D3DXVECTOR3& hitPoint,
                    bool (*covers)(float along), bool onlyOne) {
    const auto& damages = Objects().GroupFor(ObjectId::DamageGroup);
    for (int i = static_cast<int>(damages.size()) - 1; i >= 0; --i) {
        ObjectBase* damage = damages[i];
        // Collide may overwrite the direction, so it is set again for the next object.
        D3DXVECTOR3 direction = axis;
        float depth = 0;
        if (!damage->Collide(&probe, kShieldRadius, &direction, &depth)) continue;
        D3DXVECTOR3 away = probe - *damage->GetPosition();
        D3DXVec3Normalize(&away, &away);
        if (!covers(D3DXVec3Dot(&away, &axis))) continue;
        damage->ReceiveHit(&hitPoint, depth, &away, 0);
        // Counts objects actually stopped; those touched on the uncovered side do not use up the
        // one.
        if (onlyOne) return;
    }
}

// From closed, ten calls pose frames 1 to 10 and the eleventh switches to Open. Toggled halfway,
// poseFrame is kept, so folding goes back from the same pose.
void Skylid::OpenStep() {
    if (poseFrame >= kPoseFrames) {
        openState = Open;
        return;
    }
    ++poseFrame;
    Pose();
}

void Skylid::CloseStep() {
    if (poseFrame <= 0) {
        openState = Closed;
        return;
    }
    --poseFrame;
    Pose();
}

// Frame 0 gives upright ribs at full length and panels of width 4; frame 5 a tilt of 22.5 degrees,
// length 0.9 and width 6.3; frame 10 gives 45 degrees, 0.8 and 8.6.
void Skylid::Pose() {
    float n = static_cast<float>(poseFrame);
    float t = n / 10.0f;
    float s = 1.0f - n / 50.0f;
    float w = 4.0f + n * 4.6f / 10.0f;
    D3DXMATRIX shorten, lift, widen, sink;
    D3DXMatrixScaling(&shorten, 1, s, 1);
    D3DXMatrixTranslation(&lift, 0, 6.5f, 0);
    D3DXMatrixScaling(&widen, w, 1, 1);
    D3DXMatrixTranslation(&sink, 0, 0, -0.015f);
    const D3DXVECTOR3 down(0, -1, 0);
    D3DXQUATERNION identity;
    D3DXQuaternionIdentity(&identity);
    for (int i = 0; i < kRibCount; ++i) {
        D3DXVECTOR3 axis;
        D3DXVec3Normalize(&axis, &kRibAxes[i]);
        D3DXQUATERNION tilted, q;
        D3DXQuaternionRotationAxis(&tilted, &axis, kRibTilt);
        D3DXQuaternionSlerp(&q, &identity, &tilted, t);
        D3DXMATRIX rotation, turn;
        D3DXMatrixRotationQuaternion(&rotation, &q);
        // Applied left to right: the rib is shortened and tilted about its own origin, then lifted
        // up the shaft. Lifting first would swing it around the foot of the shaft.
        ribMatrices[i] = shorten * rotation * lift * world;
        D3DXMatrixRotationAxis(&turn, &down, static_cast<float>(i) * kPanelTurn);
        // Ending with the rib's matrix makes the panel follow its rib; panel 3 is first turned 135
        // degrees about the shaft.
        panelMatrices[i] = widen * sink * turn * ribMatrices[i];
    }
}
