#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, and plain values, so that reading them in operator new allocates nothing.
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;

void* Allocate(std::size_t size) noexcept {
    if (tCounting) ++tAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain, array and nothrow form is replaced, so that each block is freed by the
// form that matches how it was made (a sanitizer checks that). The aligned forms are left
// to the library, new and delete together. Kept out of line: inlined into a caller, gcc's
// -Wmismatched-new-delete takes the free() below for a mismatch with the caller's new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace test_support {

AllocationCounter::AllocationCounter() {
    tAllocations = 0;
    tCounting = true;
}

AllocationCounter::~AllocationCounter() { tCounting = false; }

size_t AllocationCounter::Count() const { return tAllocations; }

}  // namespace test_support
