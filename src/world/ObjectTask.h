#pragma once
#include <cstddef>

#include "world/ObjectMemory.h"

// What the object manager asks of every world object.
class ObjectTask {
public:
    virtual ~ObjectTask() = default;
    // Objects are made and deleted all through a play; their memory is reused.
    static void* operator new(std::size_t bytes) { return ObjectMemory::Allocate(bytes); }
    static void operator delete(void* memory, std::size_t bytes) { ObjectMemory::Release(memory, bytes); }
    virtual void Initialize() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
};
