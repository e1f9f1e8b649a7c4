#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, and plain values, so that reading them in operator new allocates nothing.
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;
}  // namespace

// Kept out of line: inlined into a caller, gcc's -Wmismatched-new-delete takes the free()
// below for a mismatch with the caller's new. The array and nothrow forms of the standard
// library call this one.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace test_support {

AllocationCounter::AllocationCounter() {
    tAllocations = 0;
    tCounting = true;
}

AllocationCounter::~AllocationCounter() { tCounting = false; }

size_t AllocationCounter::Count() const { return tAllocations; }

}  // namespace test_support
