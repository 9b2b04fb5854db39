#pragma once
#include "scenes/SceneBase.h"

// Scene 1: the title screen.
class Title : public SceneBase {
public:
    explicit Title(ISceneChanger* sceneChanger) : SceneBase(1, sceneChanger) {}
    void Update() override;
    void Draw() override;
};
