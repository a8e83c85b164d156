#pragma once
// The process's memory as the soak reports it.

#include <cstddef>

// Resident set size now, in bytes (0 when the system does not say).
std::size_t CurrentRss();
// The largest resident set size the process has had, in bytes.
std::size_t PeakRss();
// Bytes handed out by malloc and not yet freed; 0 when the allocator is not glibc's own (as
// under AddressSanitizer).
std::size_t HeapInUse();
