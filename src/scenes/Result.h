#pragma once
#include "scenes/SceneBase.h"

// Scene 3: the result of a cleared play. For now it goes straight back to the title.
class Result : public SceneBase {
public:
    explicit Result(ISceneChanger* sceneChanger) : SceneBase(3, sceneChanger) {}
    void Update() override;
    void Draw() override {}
};
