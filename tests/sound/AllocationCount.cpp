#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocator for the sound tests, to show that playing allocates nothing.
namespace {
std::atomic<long> allocations{0};
thread_local long threadAllocations = 0;
}

long AllocationCount() {
    return allocations;
}

long ThreadAllocationCount() {
    return threadAllocations;
}

void* operator new(std::size_t bytes) {
    ++allocations;
    ++threadAllocations;
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The library's own nothrow form would not go through malloc, yet is freed by the delete below.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
