/*
 * Boils the game's current state down to one 64-bit number for comparing runs. StateDigest takes
 * the parts from GameContext in a fixed order and feeds their raw bytes to Hash, leaving the
 * objects, group by group, to AddObjects. That order and the types of the fields are part of the
 * result: adding, moving or resizing one changes the digests, so compare only runs of the same
 * build.
 */
#include "app/StateDigest.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "player/PlayerBoy.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

namespace {

// FNV-1a over the bytes of each value, in a fixed order.
class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001B3ull;
    }
    // Hashes the value as it lies in memory, so 0.0f and -0.0f differ. Use it for plain numbers
    // only: a pointer would add its address and a padded struct its stray bytes.
    template <typename T>
    void Add(const T& field) {
        Bytes(&field, sizeof field);
    }
    void Add(std::string_view text) {
        // The length goes first, so "ab" then "c" does not hash like "a" then "bc".
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    void Add(const D3DXMATRIX& m) { Bytes(m.m, sizeof m.m); }

    std::uint64_t value = 0xCBF29CE484222325ull;
};

void AddObjects(Hash& hash, const ObjectManager& objects) {
    for (std::uint32_t group : {ObjectId::CharacterGroup, ObjectId::ObstacleGroup, ObjectId::DamageGroup,
                                ObjectId::ItemGroup, ObjectId::EffectGroup}) {
        const ObjectManager::ObjectList& list = objects.GroupFor(group);
        // The count marks where each group ends. Objects are added in list order, so the same
        // objects in another order give another digest.
        hash.Add(list.size());
        for (const ObjectBase* object : list) {
            hash.Add(object->id);
            hash.Add(object->radius);
            hash.Add(object->life);
            hash.Add(object->count);
            hash.Add(object->world);
            hash.Add(object->seeThrough);
        }
    }
}

}  // namespace

std::uint64_t StateDigest() {
    GameContext& context = GameContext::Instance();
    Hash hash;
    hash.Add(GameRandom::State());
    SceneBase* scene = context.sceneManager != nullptr ? context.sceneManager->Current() : nullptr;
    hash.Add(scene != nullptr ? scene->SceneNumber() : 0);
    const EventBase* event = scene != nullptr ? scene->CurrentEvent() : nullptr;
    // The explicit string_view picks the overload for text. A bare char pointer would match the
    // template and hash an address, which changes from run to run.
    hash.Add(std::string_view(event != nullptr ? event->Name() : ""));
    if (context.stage != nullptr) {
        hash.Add(context.stage->CurrentArea());
        hash.Add(context.stage->CurrentEntrance());
        hash.Add(context.stage->skyNumber);
        hash.Add(context.stage->changers.size());
        hash.Add(context.stage->entrances.size());
    }
    if (context.player != nullptr) hash.Add(context.player->control);
    if (context.sunCount != nullptr) hash.Add(*context.sunCount);
    if (context.hud != nullptr) hash.Add(context.hud->widgets.size());
    if (context.camera != nullptr) {
        hash.Add(context.camera->pitch);
        hash.Add(context.camera->yaw);
        hash.Add(context.camera->pullIn);
        hash.Add(context.camera->world);
    }
    const PlayerBoy* boy = context.player != nullptr ? context.player->boy : nullptr;
    if (boy != nullptr) {
        hash.Add(boy->state);
        hash.Add(boy->invincibleFrames);
        hash.Add(boy->moveSpeed);
        hash.Add(boy->fallSpeed);
    }
    if (context.objects != nullptr) AddObjects(hash, *context.objects);
    return hash.value;
}

std::string DigestText(std::uint64_t digest) {
    // Sixteen digits and the closing zero. Leading zeros are kept, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
