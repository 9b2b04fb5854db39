#pragma once
#include "scenes/ISceneChanger.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneTask.h"

// Owns the current scene and replaces it on request.
class SceneMgr : public SceneTask, public ISceneChanger {
public:
    SceneMgr() = default;
    SceneMgr(const SceneMgr&) = delete;
    SceneMgr& operator=(const SceneMgr&) = delete;

    void Initialize() override;
    void Update() override;
    void Draw() override;
    void Unused() override;
    void ChangeScene(int sceneNumber) override;

    SceneBase* Current() const { return current; }
    void SetCurrent(SceneBase* scene) { current = scene; }
    // The frame loop deletes the current scene before the manager.
    void DeleteCurrent();

private:
    SceneBase* current = nullptr;
};
