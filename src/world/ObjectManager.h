#pragma once
#include <cstdint>

// Owns every world object and runs them by group.
class ObjectManager {
public:
    void UpdateAll() {}
    void FlushKills() {}
    void ClearAll() {}
    // Registered objects whose id carries the group bit.
    int CountGroup(std::uint32_t) const { return 0; }
    int CountLit() const { return 0; }
    int CountUnlit() const { return 0; }
};
