#pragma once
#include <vector>

#include "items/MeshObstacle.h"

class EnemyRain;

// The tutorial's shelter. While the boy stays near it all is dry; the first time he walks away,
// black rain starts around him and never stops, and one unseen streak soaks him.
class TutorialRestingPlace : public MeshObstacle {
public:
    static constexpr std::uint32_t kId = 0x80400002;
    static constexpr int kDrops = 40;

    // Its mesh and reach, and the harmless streaks of the black rain, waiting in the world.
    TutorialRestingPlace();

    void Update() override;
    void Draw() override;

    float leaveDistance;
    bool raining;
    std::vector<EnemyRain*> drops;
    EnemyRain* soakDrop;

private:
    // Throws every streak back up above the boy: the unseen one just above him, the others
    // anywhere within 60 of him across and along the view.
    void RainOn(const D3DXVECTOR3& boy);
};
