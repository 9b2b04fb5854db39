#include "world/ObjectManager.h"

#include <algorithm>

#include "world/ObjectBase.h"
#include "world/ObjectId.h"

namespace {

ObjectBase* FindLast(const ObjectManager::ObjectList& list, std::uint32_t mask) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (((*it)->id & mask) == mask) return *it;
    }
    return nullptr;
}

// Erases the match nearest the end, keeping the order of the others.
void EraseLast(ObjectManager::ObjectList& list, const ObjectBase* object) {
    auto it = std::find(list.rbegin(), list.rend(), object);
    if (it != list.rend()) list.erase(std::next(it).base());
}

void UpdateGroup(const ObjectManager::ObjectList& group) {
    // Re-read by index: an update may register objects and so grow the list.
    for (int i = static_cast<int>(group.size()) - 1; i >= 0; --i) group[i]->Update();
}

void DeleteFromBack(ObjectManager::ObjectList& list) {
    while (!list.empty()) {
        ObjectBase* object = list.back();
        list.pop_back();
        delete object;
    }
}

}  // namespace

ObjectManager::~ObjectManager() {
    ClearAll();
}


void ObjectManager::Add(ObjectBase* object) {
    (object->id & ObjectId::LitPass ? lit : unlit).push_back(object);
    if (ObjectList* group = ListOf(*this, object->id)) group->push_back(object);
}

void ObjectManager::Kill(ObjectBase* object) {
    if (object == nullptr) return;
    if (std::find(killQueue.begin(), killQueue.end(), object) != killQueue.end()) return;
    killQueue.push_back(object);
}

void ObjectManager::FlushKills() {
    // A destructor may queue more objects; they wait for the next flush.
    for (int i = static_cast<int>(killQueue.size()) - 1; i >= 0; --i) {
        ObjectBase* object = killQueue[i];
        Remove(object);
        delete object;
        killQueue.erase(killQueue.begin() + i);
    }
}

void ObjectManager::Remove(ObjectBase* object) {
    EraseLast(object->id & ObjectId::LitPass ? lit : unlit, object);
    if (ObjectList* group = ListOf(*this, object->id)) EraseLast(*group, object);
}

void ObjectManager::UpdateAll() {
    UpdateGroup(characters);
    UpdateGroup(obstacles);
    UpdateGroup(damages);
    UpdateGroup(items);
    UpdateGroup(effects);
}

void ObjectManager::ClearAll() {
    // The group lists only view what lit and unlit own; emptied first so that a destructor finds
    // nothing already deleted. Kills queued by destructors are dropped with the queue.
    characters.clear();
    obstacles.clear();
    effects.clear();
    damages.clear();
    items.clear();
    DeleteFromBack(lit);
    DeleteFromBack(unlit);
    killQueue.clear();
}

ObjectBase* ObjectManager::FindCharacter(std::uint32_t mask) const { return FindLast(characters, mask); }
ObjectBase* ObjectManager::FindObstacle(std::uint32_t mask) const { return FindLast(obstacles, mask); }
ObjectBase* ObjectManager::FindItem(std::uint32_t mask) const { return FindLast(items, mask); }
ObjectBase* ObjectManager::FindEffect(std::uint32_t mask) const { return FindLast(effects, mask); }
ObjectBase* ObjectManager::FindDamage(std::uint32_t mask) const { return FindLast(damages, mask); }

const ObjectManager::ObjectList& ObjectManager::GroupFor(std::uint32_t mask) const {
    const ObjectList* group = ListOf(*this, mask);
    return group != nullptr ? *group : characters;
}

int ObjectManager::CountGroup(std::uint32_t groupBit) const {
    return static_cast<int>(GroupFor(groupBit).size());
}
