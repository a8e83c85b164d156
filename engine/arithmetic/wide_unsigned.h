#pragma once
// A 128-bit unsigned integer from two 64-bit halves, for the intermediate results of the
// software extended arithmetic. Written out rather than taken from the compiler's __int128,
// which not every compiler has; only the 64 x 64 bit product uses it where it exists.

#include <bit>
#include <cstdint>

namespace kurvix::soft {

struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend constexpr bool operator==(const U128&, const U128&) = default;
    friend constexpr bool operator<(const U128& a, const U128& b) {
        return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
    }
    friend constexpr bool operator>=(const U128& a, const U128& b) { return !(a < b); }
    constexpr bool IsZero() const { return (hi | lo) == 0; }
};

constexpr U128 Plus(U128 a, U128 b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

constexpr U128 Minus(U128 a, U128 b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// Shifts by 0..127 bits.
constexpr U128 ShiftLeft(U128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

constexpr U128 ShiftRight(U128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

constexpr int CountLeadingZeros(U128 a) {
    return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

// The low `n` bits (0..128) are not all zero.
constexpr bool LowBitsSet(U128 a, int n) {
    if (n <= 0) return false;
    if (n >= 128) return !a.IsZero();
    if (n >= 64) return a.lo != 0 || (n > 64 && (a.hi << (128 - n)) != 0);
    return (a.lo << (64 - n)) != 0;
}

// The exact product from 32-bit pieces, for compilers without a 128-bit type.
constexpr U128 MultiplyPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xFFFFFFFF, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFF, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFF) + (hl & 0xFFFFFFFF);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFF)};
}

constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(KURVIX_PORTABLE_ONLY)
    __extension__ typedef unsigned __int128 Wide;  // not in ISO C++, hence the marker
    const Wide p = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MultiplyPortable(a, b);
#endif
}

}  // namespace kurvix::soft
