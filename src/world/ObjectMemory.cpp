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

// Per size, in steps of kGrain bytes: the list of free blocks and how many blocks were ever made.
// Never shrunk, and never destroyed, since objects may still be deleted while the program exits.
struct SizeClass {
    std::vector<void*> free;
    std::size_t made = 0;
};

SizeClass& ClassOf(std::size_t bytes) {
    static auto* classes = new SizeClass[kLargest / kGrain + 1];
    return classes[(bytes + kGrain - 1) / kGrain];
}

void* NewBlock(std::size_t bytes, SizeClass& size) {
    ++size.made;
    return ::operator new((bytes + kGrain - 1) / kGrain * kGrain);
}

}  // namespace

void* ObjectMemory::Allocate(std::size_t bytes) {
    if (!kRecycle || bytes > kLargest) return ::operator new(bytes);
    SizeClass& size = ClassOf(bytes);
    if (size.free.empty()) return NewBlock(bytes, size);
    void* memory = size.free.back();
    size.free.pop_back();
    return memory;
}

void ObjectMemory::Release(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (!kRecycle || bytes > kLargest) {
        ::operator delete(memory);
        return;
    }
    ClassOf(bytes).free.push_back(memory);
}

void ObjectMemory::Reserve(std::size_t bytes, std::size_t count) {
    if (!kRecycle || bytes > kLargest) return;
    SizeClass& size = ClassOf(bytes);
    // Room in the list for every block, so that giving one back never allocates either.
    size.free.reserve(count);
    while (size.made < count) size.free.push_back(NewBlock(bytes, size));
}
