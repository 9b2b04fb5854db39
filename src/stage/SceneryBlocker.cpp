#include "stage/SceneryBlocker.h"

#include "app/GameContext.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

const SceneryBlocker& SceneryBlocker::Instance() {
    static const SceneryBlocker blocker;
    return blocker;
}

bool SceneryBlocker::NearestHit(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const {
    const GameContext& context = GameContext::Instance();
    bool found = false;
    auto keep = [&](bool hit, float at) {
        if (hit && (!found || at < *distance)) {
            *distance = at;
            found = true;
        }
    };
    float at = 0;
    if (context.stage != nullptr) {
        bool hit = context.stage->ground.RayTest(&origin, &direction, &at);
        keep(hit, at);
    }
    if (context.objects != nullptr) {
        const ObjectManager::ObjectList& obstacles = context.objects->GroupFor(ObjectId::ObstacleGroup);
        for (auto it = obstacles.rbegin(); it != obstacles.rend(); ++it) {
            bool hit = (*it)->RayTest(&origin, &direction, &at);
            keep(hit, at);
        }
    }
    return found;
}
