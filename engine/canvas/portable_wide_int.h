#pragma once
// A signed 128-bit integer in plain C++, for compilers without a built-in one: two's complement
// in two 64-bit halves, with the operations the rasterisers' exact clipping uses. Results wrap
// modulo 2^128; the callers keep their values far inside the range. Division goes bit by bit:
// it only runs for lines much longer than any screen.

#include <bit>
#include <compare>
#include <cstdint>

namespace kurvix {

class PortableWideInt {
  public:
    constexpr PortableWideInt() = default;
    // Implicit, as a built-in integer widens: mixed expressions read as they do with one.
    constexpr PortableWideInt(std::int64_t value)
        : high_(value < 0 ? ~std::uint64_t{0} : 0), low_(std::uint64_t(value)) {}

    static constexpr PortableWideInt FromHalves(std::uint64_t high, std::uint64_t low) {
        PortableWideInt r;
        r.high_ = high;
        r.low_ = low;
        return r;
    }
    constexpr std::uint64_t High() const { return high_; }
    constexpr std::uint64_t Low() const { return low_; }

    // The low 64 bits, as a built-in narrowing conversion gives them.
    constexpr explicit operator std::int64_t() const { return std::int64_t(low_); }

    constexpr bool Negative() const { return (high_ >> 63) != 0; }

    friend constexpr bool operator==(PortableWideInt, PortableWideInt) = default;
    friend constexpr std::strong_ordering operator<=>(PortableWideInt a, PortableWideInt b) {
        if (a.high_ != b.high_) return std::int64_t(a.high_) <=> std::int64_t(b.high_);
        return a.low_ <=> b.low_;
    }

    friend constexpr PortableWideInt operator-(PortableWideInt a) {
        return FromHalves(~a.high_ + (a.low_ == 0 ? 1 : 0), ~a.low_ + 1);
    }
    friend constexpr PortableWideInt operator+(PortableWideInt a, PortableWideInt b) {
        const std::uint64_t low = a.low_ + b.low_;
        return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableWideInt operator-(PortableWideInt a, PortableWideInt b) {
        return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    // The low 128 bits of the product are the same for signed and unsigned operands.
    friend constexpr PortableWideInt operator*(PortableWideInt a, PortableWideInt b) {
        const PortableWideInt low = MultiplyHalves(a.low_, b.low_);
        return FromHalves(low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_);
    }
    // Truncates toward zero; the remainder takes the sign of the dividend.
    friend constexpr PortableWideInt operator/(PortableWideInt a, PortableWideInt b) {
        const PortableWideInt q = DivideMagnitudes(Magnitude(a), Magnitude(b), nullptr);
        return a.Negative() != b.Negative() ? -q : q;
    }
    friend constexpr PortableWideInt operator%(PortableWideInt a, PortableWideInt b) {
        PortableWideInt r;
        DivideMagnitudes(Magnitude(a), Magnitude(b), &r);
        return a.Negative() ? -r : r;
    }

  private:
    // |a| as an unsigned 128-bit value (the most negative value maps to 2^127).
    static constexpr PortableWideInt Magnitude(PortableWideInt a) { return a.Negative() ? -a : a; }

    static constexpr PortableWideInt MultiplyHalves(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t aLo = a & 0xFFFFFFFF, aHi = a >> 32;
        const std::uint64_t bLo = b & 0xFFFFFFFF, bHi = b >> 32;
        const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
        const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFF) + (hl & 0xFFFFFFFF);
        return FromHalves(hh + (lh >> 32) + (hl >> 32) + (middle >> 32),
                          (middle << 32) | (ll & 0xFFFFFFFF));
    }

    static constexpr bool UnsignedLess(PortableWideInt a, PortableWideInt b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }

    // Unsigned long division of n by d (d != 0), one quotient bit per step from n's top bit.
    static constexpr PortableWideInt DivideMagnitudes(PortableWideInt n, PortableWideInt d,
                                                      PortableWideInt* remainder) {
        PortableWideInt q, r;
        const int bits =
            n.high_ != 0 ? 128 - std::countl_zero(n.high_) : 64 - std::countl_zero(n.low_);
        for (int i = bits - 1; i >= 0; --i) {
            const std::uint64_t bit = i >= 64 ? (n.high_ >> (i - 64)) & 1 : (n.low_ >> i) & 1;
            r = FromHalves((r.high_ << 1) | (r.low_ >> 63), (r.low_ << 1) | bit);
            if (!UnsignedLess(r, d)) {
                r = r - d;
                if (i >= 64)
                    q.high_ |= std::uint64_t{1} << (i - 64);
                else
                    q.low_ |= std::uint64_t{1} << i;
            }
        }
        if (remainder) *remainder = r;
        return q;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace kurvix
