/*
 * Does the integer arithmetic on a vector of 32-bit limbs in which zero is the empty vector. The
 * vector's size stands for the magnitude: BitLength and Compare rely on a non-zero top limb, so
 * steps that may clear it end with Trim. Numbers are built by small multiplications and additions
 * with a 64-bit carry. Division works in place, combining ShiftLeft, Compare, Subtract and
 * ShiftRightOne, and leaves the remainder in the object.
 */
#include "engine/arithmetic/big_unsigned.h"

#include <algorithm>
#include <bit>

namespace kurvix::soft {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
}

BigUnsigned BigUnsigned::FromDigits(std::string_view digits) {
    BigUnsigned n;
    // Nine digits at a time: the fewest passes over the limbs.
    std::size_t i = 0;
    while (i < digits.size()) {
        const std::size_t count = std::min<std::size_t>(9, digits.size() - i);
        std::uint32_t chunk = 0, scale = 1;
        for (std::size_t k = 0; k < count; ++k, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            scale *= 10;
        }
        // Scaling comes first to make room for the chunk: "12345678901" gives 123456789, then
        // times 100 plus 1. A full chunk scales by 10^9, which still fits in 32 bits.
        n.MultiplySmall(scale);
        n.AddSmall(chunk);
    }
    return n;
}

BigUnsigned BigUnsigned::PowerOfTen(int n) {
    BigUnsigned p(1);
    for (; n >= 9; n -= 9) p.MultiplySmall(1000000000);
    std::uint32_t rest = 1;
    for (; n > 0; --n) rest *= 10;
    p.MultiplySmall(rest);
    return p;
}

int BigUnsigned::BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(limbs_.size() * 32) - std::countl_zero(limbs_.back());
}

// Bits asked for below position 0 read as zero, so a number shorter than 128 bits ends up
// left-aligned, and zero gives zero.
U128 BigUnsigned::TopBits(bool& sticky) const {
    const int length = BitLength();
    const auto bitAt = [&](int i) {
        return i >= 0 && ((limbs_[std::size_t(i) / 32] >> (i % 32)) & 1) != 0;
    };
    U128 top;
    for (int i = 0; i < 128; ++i) {
        top = kurvix::soft::ShiftLeft(top, 1);
        if (bitAt(length - 1 - i)) top.lo |= 1;
    }
    sticky = false;
    const int below = length - 128;  // bits 0 .. below-1 are not in `top`
    for (int limb = 0; limb * 32 < below && !sticky; ++limb) {
        std::uint32_t bits = limbs_[std::size_t(limb)];
        // The limb that straddles the boundary counts only with its low part: with `below` 40,
        // limb 1 is masked to its low 8 bits.
        if ((limb + 1) * 32 > below) bits &= (std::uint32_t{1} << (below - limb * 32)) - 1;
        sticky = bits != 0;
    }
    return top;
}

void BigUnsigned::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is still below 2^64.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

void BigUnsigned::AddSmall(std::uint32_t term) {
    std::uint64_t carry = term;
    for (std::size_t i = 0; carry != 0; ++i) {
        if (i == limbs_.size()) limbs_.push_back(0);
        const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
}

void BigUnsigned::ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    const std::size_t whole = std::size_t(bits) / 32;
    const int part = bits % 32;
    // A shift by whole limbs must skip this, since shifting a 32-bit limb by 32 is undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigUnsigned::ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
        limbs_[i] = (limbs_[i] >> 1) | (next << 31);
    }
    Trim();
}

int Compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
}

void BigUnsigned::Subtract(const BigUnsigned& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Never below -2^32, so adding 2^32 once is enough and the borrow stays 0 or 1.
        std::int64_t d = std::int64_t{limbs_[i]} - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += std::int64_t{1} << 32;
        limbs_[i] = static_cast<std::uint32_t>(d);
    }
    Trim();
}

// For 23 / 5 with 3 bits the shifted divisor runs 20, 10, 5: only 20 fits, so the quotient is
// binary 100 and 3 remains.
U128 BigUnsigned::DivideSmallQuotient(const BigUnsigned& divisor, int bits) {
    // Restoring division from the top quotient bit down; the shifted divisor is built once and
    // halved as the bits go by.
    BigUnsigned shifted = divisor;
    shifted.ShiftLeft(bits - 1);
    U128 quotient;
    for (int i = bits - 1; i >= 0; --i) {
        quotient = kurvix::soft::ShiftLeft(quotient, 1);
        if (Compare(*this, shifted) >= 0) {
            Subtract(shifted);
            quotient.lo |= 1;
        }
        // The halvings only undo the initial shift, so they lose no bits; one more after the last
        // pass would cut into the divisor itself.
        if (i > 0) shifted.ShiftRightOne();
    }
    return quotient;
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

}  // namespace kurvix::soft
