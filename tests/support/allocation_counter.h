#pragma once

#include <cstddef>

namespace test_support {

/// Counts the allocations (calls of the global operator new) that the calling thread makes
/// while the counter lives, to show that a piece of work allocates nothing. Other threads
/// (a backend's worker, a library's) are not counted. Counters do not nest.
///
/// The program must link allocation_counter.cpp, which replaces the global operator new.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations made on this thread since the counter was made.
    size_t Count() const;
};

}  // namespace test_support
