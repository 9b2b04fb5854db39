#include "world/ObjectFactory.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "effects/BlackRainEffect.h"
#include "effects/RainBoard.h"
#include "enemies/FlyInsect.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"
#include "enemies/UnMoveRainCloud.h"
#include "items/GoalObject.h"
#include "items/SunnyMaterial.h"
#include "items/TutorialRestingPlace.h"
#include "items/UnMoveObstacle.h"
#include "player/Skylid.h"

namespace {

struct Kind {
    std::string_view name;
    std::uint32_t id;
    // Saved in the objects file by this name (the editor's objects; not the effects).
    bool saved;
    // Creates, places and registers one object.
    void (*create)(const D3DXMATRIX& world);
};

void Register(ObjectBase* object) {
    GameContext::Instance().objects->Add(object);
}

void CreateHouse(const D3DXMATRIX& world) {
    UnMoveObstacle* house = CreateZeroFilled<UnMoveObstacle>();
    house->Place(&world, "Resources/Mesh/House/House.x", 0x80400001);
    Register(house);
}

void CreateSkylid(const D3DXMATRIX& world) {
    Skylid* skylid = CreateZeroFilled<Skylid>();
    skylid->world = world;
    Register(skylid);
}

void CreateGoal(const D3DXMATRIX& world) {
    GoalObject* goal = CreateZeroFilled<GoalObject>();
    goal->Place(&world);
    Register(goal);
}

void CreateRestPlace(const D3DXMATRIX& world) {
    TutorialRestingPlace* place = CreateZeroFilled<TutorialRestingPlace>();
    place->world = world;
    Register(place);
}

// Registered before it is placed: its aura joins the world after it.
void CreateSunMaterial(const D3DXMATRIX& world) {
    SunnyMaterial* sun = CreateZeroFilled<SunnyMaterial>();
    Register(sun);
    sun->Place(&world, SunnyMaterial::Idle);
}

// The rain curtains hang round the camera: a placement is not theirs.
template <typename Rain>
void CreateRain() {
    Rain* rain = CreateZeroFilled<Rain>();
    rain->Initialize();
    Register(rain);
}

// Rain-men and insects keep to the ground round where they were placed.
template <typename Enemy>
void CreateAtHome(const D3DXMATRIX& world) {
    Enemy* enemy = CreateZeroFilled<Enemy>();
    enemy->world = world;
    enemy->home = D3DXVECTOR3(world._41, world._42, world._43);
    Register(enemy);
}

void CreateCloud(const D3DXMATRIX& world) {
    RainCloud* cloud = CreateZeroFilled<RainCloud>();
    cloud->Initialize(world, false);
    Register(cloud);
}

void CreateWhiteCloud(const D3DXMATRIX& world) {
    UnMoveRainCloud* cloud = CreateZeroFilled<UnMoveRainCloud>();
    cloud->Initialize();
    cloud->world = world;
    Register(cloud);
}

// One line per kind; the rest of the game's kinds join as their classes arrive.
constexpr Kind kKinds[] = {
    {"mobHouse", 0x80400001, true, CreateHouse},
    {"skylid", 0x81000002, true, CreateSkylid},
    {"rain", 0x00200001, false, [](const D3DXMATRIX&) { CreateRain<RainBoard>(); }},
    // No id of its own: only the resting place asks for it, by name.
    {"blackRain", 0, false, [](const D3DXMATRIX&) { CreateRain<BlackRainEffect>(); }},
    {"goalObject", 0x80400004, true, CreateGoal},
    {"sunMaterial", 0x81000001, true, CreateSunMaterial},
    {"rainyMan", 0x80800002, true, CreateAtHome<RainyMan>},
    {"flyInsect", 0x80800010, true, CreateAtHome<FlyInsect>},
    {"cloud", 0x00800004, true, CreateCloud},
    {"unMoveCloud", 0x00800008, true, CreateWhiteCloud},
    {"restPlace", 0x80400002, true, CreateRestPlace},
};

const Kind* FindKind(auto matches) {
    for (const Kind& kind : kKinds) {
        if (matches(kind)) return &kind;
    }
    return nullptr;
}

}  // namespace

void ObjectFactory::CreateByName(const D3DXMATRIX& world, std::string_view name) {
    if (const Kind* kind = FindKind([&](const Kind& k) { return k.name == name; })) kind->create(world);
}

void ObjectFactory::CreateById(std::uint32_t id, const D3DXMATRIX& world) {
    if (const Kind* kind = FindKind([&](const Kind& k) { return k.id != 0 && k.id == id; })) kind->create(world);
}

std::string_view ObjectFactory::NameOf(std::uint32_t id) {
    const Kind* kind = FindKind([&](const Kind& k) { return k.saved && k.id == id; });
    return kind != nullptr ? kind->name : std::string_view();
}

void ObjectFactory::SpawnRain() {
    CreateRain<RainBoard>();
}
