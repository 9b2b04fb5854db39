#pragma once
#include <cstdint>
#include <vector>

#include "world/ObjectId.h"

class ObjectBase;

// Owns every world object of the scene, runs them by group, and deletes them only at the end of a
// frame's update (Kill, then FlushKills) or all at once (ClearAll).
class ObjectManager {
public:
    using ObjectList = std::vector<ObjectBase*>;

    ObjectManager() = default;
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Register once; the manager owns the object from here on.
    void Add(ObjectBase* object);
    // Queues the object for deletion at the next FlushKills; it stays usable until then.
    void Kill(ObjectBase* object);
    void FlushKills();
    // Characters, obstacles, damages, items, effects; each group from its last object to its first.
    void UpdateAll();
    void ClearAll();

    // The last registered object of the group whose id holds every bit of mask, or null.
    ObjectBase* FindCharacter(std::uint32_t mask) const;
    ObjectBase* FindObstacle(std::uint32_t mask) const;
    ObjectBase* FindItem(std::uint32_t mask) const;
    ObjectBase* FindEffect(std::uint32_t mask) const;
    ObjectBase* FindDamage(std::uint32_t mask) const;
    // The list of the first group bit of mask (character, obstacle, damage, effect, item);
    // characters when mask holds none.
    const ObjectList& GroupFor(std::uint32_t mask) const;

    const ObjectList& Lit() const { return lit; }
    const ObjectList& Unlit() const { return unlit; }
    // Registered objects whose id carries the group bit.
    int CountGroup(std::uint32_t groupBit) const;
    int CountLit() const { return static_cast<int>(lit.size()); }
    int CountUnlit() const { return static_cast<int>(unlit.size()); }

private:
    // The group list of an id's first group bit in registration order; null without one.
    template <typename Self>
    static auto* ListOf(Self& self, std::uint32_t id) {
        if (id & ObjectId::CharacterGroup) return &self.characters;
        if (id & ObjectId::ObstacleGroup) return &self.obstacles;
        if (id & ObjectId::DamageGroup) return &self.damages;
        if (id & ObjectId::EffectGroup) return &self.effects;
        if (id & ObjectId::ItemGroup) return &self.items;
        return static_cast<decltype(&self.characters)>(nullptr);
    }
    void Remove(ObjectBase* object);

    ObjectList characters;
    ObjectList obstacles;
    ObjectList effects;
    ObjectList damages;
    ObjectList items;
    ObjectList unlit;
    ObjectList lit;
    ObjectList killQueue;
};
