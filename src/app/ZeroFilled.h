#pragma once
// Objects of this game start zero-filled: fields a constructor leaves alone read 0.
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

template <typename T, typename... Args>
T* CreateZeroFilled(Args&&... args) {
    // A class with its own allocator (the world objects) is made in its memory.
    void* memory;
    if constexpr (requires { T::operator new(sizeof(T)); }) {
        memory = T::operator new(sizeof(T));
    } else {
        memory = ::operator new(sizeof(T));
    }
    std::memset(memory, 0, sizeof(T));
    return ::new (memory) T(std::forward<Args>(args)...);
}
