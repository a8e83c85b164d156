#pragma once
// An allocator whose value-less construction leaves trivial elements unwritten, so that
// std::vector<T, UninitialisedAllocator<T>>(n) takes its memory without touching it. A large
// buffer then costs nothing until it is first written: the system maps its pages only then.

#include <memory>
#include <new>
#include <type_traits>

namespace kurvix {

template <typename T>
class UninitialisedAllocator : public std::allocator<T> {
  public:
    static_assert(std::is_trivially_default_constructible_v<T>);

    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    // Only the value-less form: a construction with a value is the standard one.
    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;  // default-initialised: left as it is
    }
};

}  // namespace kurvix
