#pragma once

// The current area: ground, collision ground, sky, area changers and entrances.
class Stage {
public:
    int CurrentArea() const { return area; }
    int CurrentEntrance() const { return entrance; }

private:
    int area = 0;
    int entrance = 0;
};
