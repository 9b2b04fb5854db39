#pragma once

// What the object manager asks of every world object.
class ObjectTask {
public:
    virtual ~ObjectTask() = default;
    virtual void Initialize() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
};
