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
    ObjectBase* (*create)(const D3DXMATRIX& world);
};

ObjectBase* Register(ObjectBase* object) {
    GameContext::Instance().objects->Add(object);
    return object;
}

ObjectBase* CreateHouse(const D3DXMATRIX& world) {
    UnMoveObstacle* house = CreateZeroFilled<UnMoveObstacle>();
    house->Place(&world, "Resources/Mesh/House/House.x", 0x80400001);
    return Register(house);
}

ObjectBase* CreateSkylid(const D3DXMATRIX& world) {
    Skylid* skylid = CreateZeroFilled<Skylid>();
    skylid->world = world;
    return Register(skylid);
}

ObjectBase* CreateGoal(const D3DXMATRIX& world) {
    GoalObject* goal = CreateZeroFilled<GoalObject>();
    goal->Place(&world);
    return Register(goal);
}

ObjectBase* CreateRestPlace(const D3DXMATRIX& world) {
    TutorialRestingPlace* place = CreateZeroFilled<TutorialRestingPlace>();
    place->world = world;
    return Register(place);
}

// Registered before it is placed: its aura joins the world after it.
ObjectBase* CreateSunMaterial(const D3DXMATRIX& world) {
    SunnyMaterial* sun = CreateZeroFilled<SunnyMaterial>();
    Register(sun);
    sun->Place(&world, SunnyMaterial::Idle);
    return sun;
}

// The rain curtains hang round the camera: a placement is not theirs.
template <typename Rain>
ObjectBase* CreateRain() {
    Rain* rain = CreateZeroFilled<Rain>();
    rain->Initialize();
    return Register(rain);
}

// Rain-men and insects keep to the ground round where they were placed.
template <typename Enemy>
ObjectBase* CreateAtHome(const D3DXMATRIX& world) {
    Enemy* enemy = CreateZeroFilled<Enemy>();
    enemy->world = world;
    enemy->home = D3DXVECTOR3(world._41, world._42, world._43);
    return Register(enemy);
}

ObjectBase* CreateCloud(const D3DXMATRIX& world) {
    RainCloud* cloud = CreateZeroFilled<RainCloud>();
    cloud->Initialize(world, false);
    return Register(cloud);
}

ObjectBase* CreateWhiteCloud(const D3DXMATRIX& world) {
    UnMoveRainCloud* cloud = CreateZeroFilled<UnMoveRainCloud>();
    cloud->Initialize();
    cloud->world = world;
    return Register(cloud);
}

// One line per kind; the rest of the game's kinds join as their classes arrive.
constexpr Kind kKinds[] = {
    {"mobHouse", 0x80400001, true, CreateHouse},
    {"skylid", 0x81000002, true, CreateSkylid},
    {"rain", 0x00200001, false, [](const D3DXMATRIX&) { return CreateRain<RainBoard>(); }},
    // No id of its own: only the resting place asks for it, by name.
    {"blackRain", 0, false, [](const D3DXMATRIX&) { return CreateRain<BlackRainEffect>(); }},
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

ObjectBase* ObjectFactory::CreateByName(const D3DXMATRIX& world, std::string_view name) {
    const Kind* kind = FindKind([&](const Kind& k) { return k.name == name; });
    return kind != nullptr ? kind->create(world) : nullptr;
}

ObjectBase* ObjectFactory::CreateById(std::uint32_t id, const D3DXMATRIX& world) {
    const Kind* kind = FindKind([&](const Kind& k) { return k.id != 0 && k.id == id; });
    return kind != nullptr ? kind->create(world) : nullptr;
}

bool ObjectFactory::Knows(std::string_view name) {
    return FindKind([&](const Kind& k) { return k.name == name; }) != nullptr;
}

std::string_view ObjectFactory::NameOf(std::uint32_t id) {
    const Kind* kind = FindKind([&](const Kind& k) { return k.saved && k.id == id; });
    return kind != nullptr ? kind->name : std::string_view();
}

void ObjectFactory::SpawnRain() {
    CreateRain<RainBoard>();
}
