#include "world/ObjectMemory.h"

#include <new>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 4096;  // bigger objects are rare and go straight to the system

// One list of free blocks per size, in steps of kGrain bytes; never shrunk, and never destroyed,
// since objects may still be deleted while the program exits.
std::vector<void*>& FreeBlocks(std::size_t bytes) {
    static auto* lists = new std::vector<void*>[kLargest / kGrain + 1];
    return lists[(bytes + kGrain - 1) / kGrain];
}

}  // namespace

void* ObjectMemory::Allocate(std::size_t bytes) {
    if (!kRecycle || bytes > kLargest) return ::operator new(bytes);
    std::vector<void*>& blocks = FreeBlocks(bytes);
    if (blocks.empty()) return ::operator new((bytes + kGrain - 1) / kGrain * kGrain);
    void* memory = blocks.back();
    blocks.pop_back();
    return memory;
}

void ObjectMemory::Release(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (!kRecycle || bytes > kLargest) {
        ::operator delete(memory);
        return;
    }
    FreeBlocks(bytes).push_back(memory);
}
