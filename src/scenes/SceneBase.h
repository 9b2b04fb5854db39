#pragma once
#include "scenes/ISceneChanger.h"
#include "scenes/SceneTask.h"

class SceneBase : public SceneTask {
public:
    SceneBase(int number, ISceneChanger* sceneChanger) : sceneNumber(number), changer(sceneChanger) {}
    int SceneNumber() const { return sceneNumber; }

protected:
    int sceneNumber;
    ISceneChanger* changer;
};
