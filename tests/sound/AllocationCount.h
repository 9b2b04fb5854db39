#pragma once
// How many times operator new has run in this test program so far.
long AllocationCount();
// The same, counting only what this thread asked for: other threads (the window system's,
// the sound device's) may allocate at any time.
long ThreadAllocationCount();
