/*
 * Tests a ray against the ground and then each obstacle, keeping the nearest hit. A missing stage
 * or object list is passed over, and without a hit distance and normal stay unwritten.
 */
#include "stage/SceneryBlocker.h"

#include "app/GameContext.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

const SceneryBlocker& SceneryBlocker::Instance() {
    static const SceneryBlocker blocker;
    return blocker;
}

bool SceneryBlocker::NearestHit(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance,
                                D3DXVECTOR3* normal) const {
    const GameContext& context = GameContext::Instance();
    bool found = false;
    // Only a strictly nearer hit replaces the one held: with the ground at 8 and two obstacles at
    // 5, the obstacle tested first stays.
    auto keep = [&](bool hit, float at, const D3DXVECTOR3& face) {
        if (hit && (!found || at < *distance)) {
            *distance = at;
            *normal = face;
            found = true;
        }
    };
    float at = 0;
    D3DXVECTOR3 face = direction;
    if (context.stage != nullptr) {
        bool hit = context.stage->ground.RayTestNormal(&origin, &face, &at);
        keep(hit, at, face);
    }
    if (context.objects != nullptr) {
        const ObjectManager::ObjectList& obstacles = context.objects->GroupFor(ObjectId::ObstacleGroup);
        for (auto it = obstacles.rbegin(); it != obstacles.rend(); ++it) {
            // Set back each time, so that no test starts with the normal the one before it left.
            face = direction;
            bool hit = (*it)->RayTestNormal(&origin, &face, &at);
            keep(hit, at, face);
        }
    }
    return found;
}
