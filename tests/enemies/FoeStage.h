#pragma once
// Rain-men, insects and water balls on the boy's flat test room, with the real boy or a stand-in.
#include <string>
#include <vector>

#include "BoyStage.h"
#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "world/CharacterBase.h"

namespace enemies_test {

// Found as the player and placed exactly where a test wants him; notes every hit.
class BoyDummy : public CharacterBase {
public:
    struct Hit {
        float power;
        bool hasDirection;
        D3DXVECTOR3 direction;
        int damage;
    };

    BoyDummy() {
        id = ObjectId::Player;
        radius = 8.0f;
    }
    void ReceiveHit(const D3DXVECTOR3*, float power, const D3DXVECTOR3* direction, int damage) override {
        hits.push_back({power, direction != nullptr, direction != nullptr ? *direction : D3DXVECTOR3(0, 0, 0), damage});
    }
    void MoveTo(const D3DXVECTOR3& point) {
        world._41 = point.x;
        world._42 = point.y;
        world._43 = point.z;
    }

    std::vector<Hit> hits;
};

class FoeStage : public player_test::BoyStage {
protected:
    // The world alone, as in the editor: every object, the end-of-frame deletions, the characters' draws.
    void Step(int frames = 1);
    BoyDummy* PlaceDummy(const D3DXVECTOR3& at);
    // Placed as the factory places an enemy: facing +z, home where it stands.
    template <typename Enemy>
    static Enemy* PlaceAtHome(const D3DXVECTOR3& at) {
        Enemy* enemy = CreateZeroFilled<Enemy>();
        D3DXMatrixTranslation(&enemy->world, at.x, at.y, at.z);
        enemy->home = at;
        GameContext::Instance().objects->Add(enemy);
        return enemy;
    }
    // Registered objects of the class.
    template <typename T>
    static int Count() {
        int n = 0;
        const ObjectManager& objects = *GameContext::Instance().objects;
        for (const auto* list : {&objects.Lit(), &objects.Unlit()}) {
            for (ObjectBase* object : *list) n += dynamic_cast<T*>(object) != nullptr ? 1 : 0;
        }
        return n;
    }
    template <typename T>
    static T* Find() {
        const ObjectManager& objects = *GameContext::Instance().objects;
        for (const auto* list : {&objects.Lit(), &objects.Unlit()}) {
            for (ObjectBase* object : *list) {
                if (auto* found = dynamic_cast<T*>(object)) return found;
            }
        }
        return nullptr;
    }
    static bool Registered(const ObjectBase* object);
    // Sound effects by their index in the effect table.
    static bool Playing(int sound);
    static void StopSounds();
};

D3DXVECTOR3 PositionOf(const ObjectBase& object);
D3DXVECTOR3 PositionOf(const D3DXMATRIX& place);
// The yaw of the facing in degrees, from +z toward +x.
float Yaw(const ObjectBase& object);

}  // namespace enemies_test
