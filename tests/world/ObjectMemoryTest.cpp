/*
 * Checks that object memory is recycled by size, that a recycled block is zeroed again, and that
 * reserved blocks spare calls to the system allocator. Addresses show the reuse, and differences
 * in AllocationCount show the system calls. Both tests are skipped under AddressSanitizer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "Probe.h"
#include "app/ZeroFilled.h"
#include "world/ObjectMemory.h"

namespace {

// A larger object, to show that sizes keep to their own blocks.
class BigProbe : public Probe {
public:
    using Probe::Probe;
    // Makes BigProbe larger than Probe, so the two sizes draw on different blocks.
    char payload[200];
};

TEST(ObjectMemory, ADeletedObjectsMemoryServesTheNextOfItsSizeStillZeroFilled) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes back to the system";
#endif
    std::vector<std::string> log;
    Probe* first = CreateZeroFilled<Probe>(1, "first", &log);
    BigProbe* big = CreateZeroFilled<BigProbe>(2, "big", &log);
    void* firstAt = first;
    void* bigAt = big;
    // Leaves non-zero bytes behind, so a block reused without clearing would show.
    first->radius = 5;
    std::memset(big->payload, 7, sizeof big->payload);
    delete first;
    delete big;
    BigProbe* bigAgain = CreateZeroFilled<BigProbe>(3, "big again", &log);
    Probe* again = CreateZeroFilled<Probe>(4, "again", &log);
    EXPECT_EQ(static_cast<void*>(again), firstAt);
    EXPECT_EQ(static_cast<void*>(bigAgain), bigAt);
    EXPECT_EQ(again->radius, 0.0f) << "zero-filled as ever";
    EXPECT_EQ(bigAgain->payload[0], 0);
    EXPECT_EQ(bigAgain->payload[199], 0);
    delete again;
    delete bigAgain;
}

TEST(ObjectMemory, ReservedBlocksLetThatManyObjectsLiveAtOnceWithoutAskingTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes back to the system";
#endif
    constexpr std::size_t kBytes = 3000;  // a size no other object of this program has
    ObjectMemory::Reserve(kBytes, 3);
    // Read after Reserve, so the blocks it allocates are not counted.
    long before = AllocationCount();
    void* held[4] = {};
    for (int i = 0; i < 3; ++i) held[i] = ObjectMemory::Allocate(kBytes);
    for (int i = 0; i < 3; ++i) ObjectMemory::Release(held[i], kBytes);
    EXPECT_EQ(AllocationCount() - before, 0) << "three made and given back from the reserve";

    before = AllocationCount();
    // Three blocks come from the reserve and the fourth is new, hence a difference of 1.
    for (void*& block : held) block = ObjectMemory::Allocate(kBytes);
    EXPECT_EQ(AllocationCount() - before, 1) << "a fourth at once goes to the system";
    for (void* block : held) ObjectMemory::Release(block, kBytes);

    before = AllocationCount();
    ObjectMemory::Reserve(kBytes, 4);
    EXPECT_EQ(AllocationCount() - before, 0) << "the four blocks made already count";
}

}  // namespace
