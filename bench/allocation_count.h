#pragma once
// Heap allocations made by the process so far, counted by the benchmark's own operator new.

#include <cstdint>

namespace kurvix::bench {

std::uint64_t AllocationCount();

}  // namespace kurvix::bench
