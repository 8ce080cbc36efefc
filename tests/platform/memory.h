// The pool and the page allocator. New memory is filled with a pattern and is only 8-byte aligned.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

/// Compare two readings to find a leak.
size_t PoolBlocksInUse();

/// Pool allocations asked for so far, those that failed included.
size_t PoolAllocationCount();
/// Fails the pool allocation that makes the count that number, and no other.
void FailPoolAllocationNumber(size_t number);

/// After `skip` more allocations have succeeded, the next `count` fail.
void FailPoolAllocations(size_t skip = 0, size_t count = SIZE_MAX);
void FailPoolAllocationsAbove(size_t size);
void StopFailingPoolAllocations();

}  // namespace platform
