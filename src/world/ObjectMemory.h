#pragma once
// Memory for world objects, kept for the next object of the same size when one is deleted:
// effects, damage objects and light grains come and go all through a play, and once each
// size has been seen, making one allocates nothing. Under AddressSanitizer every block goes
// back to the system, so that a use after delete is still caught.
#include <cstddef>

class ObjectMemory {
public:
    static void* Allocate(std::size_t bytes);
    static void Release(void* memory, std::size_t bytes);
    // Makes the blocks now, so that `count` objects of this size can be alive at once without
    // asking the system for memory in the middle of a play. Blocks made earlier count toward it.
    static void Reserve(std::size_t bytes, std::size_t count);
};
