#pragma once
// The root of every scene: the frame loop updates and draws the current one.

class SceneTask {
public:
    virtual ~SceneTask() = default;
    virtual void Initialize() {}
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Unused() {}
};
