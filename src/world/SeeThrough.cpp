/*
 * Moves the seeThrough of characters and obstacles, the player excepted, one step per call: up
 * while the object hides the boy's centre, head or feet from the eye, down otherwise.
 * ObjectBase::Opacity turns the value into the share of colour shown.
 */
#include "world/SeeThrough.h"

#include <algorithm>

#include "world/ObjectBase.h"
#include "world/ObjectId.h"
#include "world/ObjectManager.h"

namespace {

// From the boy's centre to his head and to just above his feet.
constexpr float kReach = 5.0f;
constexpr float kStep = 1.0f / SeeThrough::kFadeFrames;

bool Hides(ObjectBase& object, const D3DXVECTOR3& eye, const D3DXVECTOR3& boy) {
    for (float up : {0.0f, kReach, -kReach}) {
        if (object.BlocksSight(eye, boy + D3DXVECTOR3(0, up, 0))) return true;
    }
    return false;
}

}  // namespace

void SeeThrough::Update(const ObjectManager& objects, const D3DXVECTOR3& eye, const D3DXVECTOR3* boy) {
    for (std::uint32_t group : {ObjectId::CharacterGroup, ObjectId::ObstacleGroup}) {
        for (ObjectBase* object : objects.GroupFor(group)) {
            if (object->id == ObjectId::Player) continue;
            bool hides = boy != nullptr && Hides(*object, eye, *boy);
            // The clamp holds both ends: from 0.875 a step of 0.125 reaches 1 and stays there.
            object->seeThrough = std::clamp(object->seeThrough + (hides ? kStep : -kStep), 0.0f, 1.0f);
        }
    }
}
