#pragma once

// The root of every play and result event: its manager forwards the scene's calls to it.
class EventTask {
public:
    virtual ~EventTask() = default;
    virtual void Initialize() {}
    virtual void Update() = 0;
    virtual void Draw() {}
    virtual void Unused() {}
};
