#include "bench/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements live in a file of their own: where their bodies are seen beside the code that
// allocates, the compiler pairs the inlined free() with the new expression and warns.
namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

std::uint64_t kurvix::bench::AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
