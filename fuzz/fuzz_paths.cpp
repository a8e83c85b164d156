// The two carriers of the extended type on the same inputs: the processor's x87 long double and
// the software type must give the same bits and the same failures for every operation and both
// decimal conversions.
//
// Input: one byte choosing the operation, then its operands. An operand is ten bytes of the
// format, made canonical (the leading significand bit follows the exponent field, as every
// result of the arithmetic has it) and sometimes replaced by a special value or moved close to
// the other operand, so that ties, cancellations, denormals and the ends of the range come up
// often. Decimal texts take their digits and power of ten from the rest of the input.
//
// KURVIX_FUZZ_PLANT=1 in the environment moves one software product in every 4096 by one unit
// in the last place, to show that such a fault is found.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/arithmetic/hard_extended.h"
#include "engine/arithmetic/soft_extended.h"

namespace {

using kurvix::ExtendedBits;
using kurvix::soft::SoftExtended;
namespace hard = kurvix::hard;
namespace soft = kurvix::soft;

// Written by LLVMFuzzerInitialize at startup and read by PlantedMul; when it is false the software
// product is compared unchanged.
bool planted = false;

// Reads the input front to back. A read past the end gives zero bytes instead of failing, so a
// short input, even an empty one, still yields a complete operation and operands. The order of the
// reads is the input format: changing it changes what a saved input means.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // The first byte read is the lowest, so the bytes 34 12 give 0x1234. At most eight bytes may
    // be asked for, since a ninth would need a shift by 64, which is undefined.
    std::uint64_t Word(int bytes) {
        std::uint64_t w = 0;
        for (int i = 0; i < bytes; ++i) w |= std::uint64_t{Byte()} << (8 * i);
        return w;
    }
    // pos_ stops at size_ because Byte does not advance past the end, so the subtraction cannot
    // wrap below zero.
    std::size_t Left() const { return size_ - pos_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Makes the leading significand bit agree with the exponent field: clear for field 0 (zero and
// denormals), set for every other field. Field 16383 with significand 0 becomes the value one, and
// field 0x7FFF with significand 0 becomes infinity. The sign and exponent are left alone.
ExtendedBits Canonical(ExtendedBits b) {
    const int field = b.signExponent & kurvix::kExtendedExponentMask;
    constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;
    b.significand = field == 0 ? b.significand & ~kLeading : b.significand | kLeading;
    return b;
}

// The low four bits of the byte choose the value and the top bit its sign, so 0x81 is minus
// infinity. The patterns are canonical as written, which is why Operand returns them without
// calling Canonical.
ExtendedBits Special(std::uint8_t which) {
    constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;
    const std::uint16_t sign = (which & 0x80) ? kurvix::kExtendedSignBit : 0;
    switch (which & 0x0F) {
        case 0:
            return {0, sign};  // zero
        case 1:
            return {kLeading, std::uint16_t(sign | 0x7FFF)};  // infinity
        case 2:
            return {kLeading | (kLeading >> 1), std::uint16_t(sign | 0x7FFF)};  // quiet NaN
        case 3:
            return {kLeading | 1, std::uint16_t(sign | 0x7FFF)};  // signalling NaN
        case 4:
            return {1, sign};  // smallest denormal
        case 5:
            return {kLeading - 1, sign};  // largest denormal
        case 6:
            return {kLeading, std::uint16_t(sign | 1)};  // smallest normal
        case 7:
            return {~std::uint64_t{0}, std::uint16_t(sign | 0x7FFE)};  // largest value
        case 8:
            return {kLeading, std::uint16_t(sign | 16383)};  // one
        default:
            // Choices 9 to 15 give values just off one: bit 40 of the significand weighs 2^-23
            // here, so byte 0x09 is 1 + 9 * 2^-23. The whole byte is shifted in, so its upper bits
            // vary the value too.
            return {kLeading | (std::uint64_t{which} << 40), std::uint16_t(sign | 16383)};
    }
}

// Builds one operand from a mode byte and what follows it. The low three bits of the mode choose
// the kind: 0 a special value, 1 close to `other`, 2 near one, the rest arbitrary bits. Without
// `other`, as for the first operand, mode 1 also keeps arbitrary bits. The kinds read different
// numbers of bytes, so the mode decides where the next operand starts.
ExtendedBits Operand(Input& in, const ExtendedBits* other) {
    const std::uint8_t mode = in.Byte();
    if ((mode & 0x07) == 0) return Special(in.Byte());
    ExtendedBits b{in.Word(8), static_cast<std::uint16_t>(in.Word(2))};
    if (other != nullptr && (mode & 0x07) == 1) {
        // Near the other operand: same exponent give or take a little, the top bits shared.
        const int field = other->signExponent & kurvix::kExtendedExponentMask;
        // The signed remainder moves the exponent by -69 to 69, a little more than the 64 bits of
        // the significand, so the smaller operand can lie partly or wholly below the other's last
        // bit. The result is clamped to 0 .. 0x7FFE, which keeps this kind finite even when
        // `other` is an infinity or a NaN.
        const int moved = field + static_cast<std::int8_t>(in.Byte()) % 70;
        b.signExponent = static_cast<std::uint16_t>((b.signExponent & kurvix::kExtendedSignBit) |
                                                    (moved < 0        ? 0
                                                     : moved > 0x7FFE ? 0x7FFE
                                                                      : moved));
        const int shared = mode >> 3;  // 0 .. 31 top bits
        // With 4 shared bits the mask is 0xF000000000000000. Zero needs its own case, because a
        // shift by 64 is undefined.
        const std::uint64_t mask = shared == 0 ? 0 : ~std::uint64_t{0} << (64 - shared);
        b.significand = (other->significand & mask) | (b.significand & ~mask);
    }
    // The exponent field becomes 16319 to 16446, so magnitudes run from 2^-64 to just below 2^64.
    if ((mode & 0x07) == 2)  // near one, where the program's numbers live
        b.signExponent = static_cast<std::uint16_t>((b.signExponent & kurvix::kExtendedSignBit) |
                                                    (16383 - 64 + (b.signExponent & 0x7F)));
    // Needed after the changes above: a moved exponent of 0 must lose the leading bit, and
    // arbitrary input bits may have it either way.
    return Canonical(b);
}

enum class Fault { None, Invalid, ZeroDivide, Overflow, Other };

const char* FaultName(Fault f) {
    switch (f) {
        case Fault::None:
            return "none";
        case Fault::Invalid:
            return "EInvalidOp";
        case Fault::ZeroDivide:
            return "EZeroDivide";
        case Fault::Overflow:
            return "EOverflow";
        case Fault::Other:
            return "other";
    }
    return "other";
}

// What one side produced. The comparison covers all members, so an operation fills in the ones it
// needs and the others stay at their defaults on both sides. A failure is part of the result: a
// side that throws differs from one that returns a value.
struct Outcome {
    ExtendedBits bits{};
    std::int64_t integer = 0;
    std::string text;
    Fault fault = Fault::None;
    bool operator==(const Outcome&) const = default;
};

// Runs one side and turns an exception into a Fault, so that a failure can be compared like a
// value.
template <class Step>
Outcome Run(Step step) {
    Outcome o;
    try {
        step(o);
    } catch (const kurvix::EInvalidOp&) {
        // The step may have stored a result before it threw, so the outcome is cleared before the
        // fault is set. Otherwise two sides failing alike could still differ in a half-written
        // field.
        o = {};
        o.fault = Fault::Invalid;
    } catch (const kurvix::EZeroDivide&) {
        o = {};
        o.fault = Fault::ZeroDivide;
    } catch (const kurvix::EOverflow&) {
        o = {};
        o.fault = Fault::Overflow;
    } catch (...) {
        o = {};
        o.fault = Fault::Other;
    }
    return o;
}

void Print(const char* side, const Outcome& o) {
    std::fprintf(stderr, "  %s: %04x %016llx int %lld text '%s' fault %s\n", side,
                 o.bits.signExponent, static_cast<unsigned long long>(o.bits.significand),
                 static_cast<long long>(o.integer), o.text.c_str(), FaultName(o.fault));
}

// Returns silently when the outcomes agree. Otherwise it prints both operands as raw bits and both
// outcomes, then aborts, which the fuzzer records as a crash along with the input. Both operands
// are printed even when the operation uses one.
void Require(const char* op, const ExtendedBits& a, const ExtendedBits& b, const std::string& text,
             const Outcome& h, const Outcome& s) {
    if (h == s) return;
    std::fprintf(stderr, "paths differ in %s\n  a %04x %016llx\n  b %04x %016llx\n  text '%s'\n",
                 op, a.signExponent, static_cast<unsigned long long>(a.significand), b.signExponent,
                 static_cast<unsigned long long>(b.significand), text.c_str());
    Print("hardware", h);
    Print("software", s);
    std::abort();
}

// Stands in for soft::Mul in the comparison, so that the planted fault stays out of the arithmetic
// itself.
SoftExtended PlantedMul(SoftExtended a, SoftExtended b) {
    SoftExtended r = soft::Mul(a, b);
    ExtendedBits bits = r.Bits();
    // The low twelve bits equal one chosen pattern in about one product of 4096. As they are
    // 0x800, adding one gives 0x801 and cannot carry into the rest of the significand.
    if (planted && soft::IsFinite(r) && (bits.significand & 0xFFF) == 0x800) {
        ++bits.significand;
        r = SoftExtended::FromBits(bits);
    }
    return r;
}

}  // namespace

// libFuzzer calls this once before the first input. The fault is planted for the exact text "1";
// an unset variable or another text leaves it off.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* plant = std::getenv("KURVIX_FUZZ_PLANT");
    planted = plant != nullptr && std::strcmp(plant, "1") == 0;
    return 0;
}

// Both operands are read whatever the operation, so the bytes after them start at a place that
// does not depend on it. Each case runs the same step on both carriers through Run and hands the
// two outcomes to Require.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t op = in.Byte();
    const ExtendedBits a = Operand(in, nullptr);
    const ExtendedBits b = Operand(in, &a);
    const long double ha = hard::FromBits(a), hb = hard::FromBits(b);
    const SoftExtended sa = soft::FromBits(a), sb = soft::FromBits(b);
    const std::string none;

    switch (op % 14) {
        case 0:
            Require("Add", a, b, none,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(hard::Add(ha, hb)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(soft::Add(sa, sb)); }));
            break;
        case 1:
            Require("Sub", a, b, none,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(hard::Sub(ha, hb)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(soft::Sub(sa, sb)); }));
            break;
        case 2:
            Require("Mul", a, b, none,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(hard::Mul(ha, hb)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(PlantedMul(sa, sb)); }));
            break;
        case 3:
            Require("Div", a, b, none,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(hard::Div(ha, hb)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(soft::Div(sa, sb)); }));
            break;
        case 4:
            Require("Sqrt", a, b, none,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(hard::Sqrt(ha)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(soft::Sqrt(sa)); }));
            break;
        case 5:
            Require("Neg and Fabs", a, b, none, Run([&](Outcome& o) {
                        o.bits = hard::BitsOf(hard::Neg(ha));
                        // Outcome has room for one set of bits, so the second result is recorded
                        // as its sign and exponent word.
                        o.integer = hard::BitsOf(hard::Fabs(hb)).signExponent;
                    }),
                    Run([&](Outcome& o) {
                        o.bits = soft::BitsOf(soft::Neg(sa));
                        o.integer = soft::BitsOf(soft::Fabs(sb)).signExponent;
                    }));
            break;
        case 6: {
            // Packs the six relations into bits 0 to 5, so one integer shows any disagreement. For
            // 1 and 2 the true ones are <, <= and !=, giving 1 + 2 + 32 = 35; for equal values <=,
            // >= and == give 26.
            const auto relations = [](auto x, auto y) {
                return (x < y) | (x <= y) << 1 | (x > y) << 2 | (x >= y) << 3 | (x == y) << 4 |
                       (x != y) << 5;
            };
            const auto hardClass = [](long double x) {
                return hard::IsNaN(x) | hard::IsInf(x) << 1 | hard::IsFinite(x) << 2 |
                       hard::SignBit(x) << 3;
            };
            const auto softClass = [](SoftExtended x) {
                return soft::IsNaN(x) | soft::IsInf(x) << 1 | soft::IsFinite(x) << 2 |
                       soft::SignBit(x) << 3;
            };
            // The class of the first operand goes above the six relation bits, into bits 6 to 9.
            Require("comparison", a, b, none,
                    Run([&](Outcome& o) { o.integer = relations(ha, hb) | hardClass(ha) << 6; }),
                    Run([&](Outcome& o) { o.integer = relations(sa, sb) | softClass(sa) << 6; }));
            break;
        }
        case 7: {
            // The exponent is -39999 to 39999. The format spans about 32800 powers of two from its
            // smallest denormal to its largest value, so one scaling can cross the whole range.
            const int n = static_cast<int>(static_cast<std::int32_t>(in.Word(4)) % 40000);
            Require("Ldexp", a, b, std::to_string(n),
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(hard::Ldexp(ha, n)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(soft::Ldexp(sa, n)); }));
            break;
        }
        case 8: {
            // Integers of every size, some with few significant bits.
            std::uint64_t w = in.Word(8);
            // The shift is kept to 0 .. 63 because 64 would be undefined. An unshifted word can be
            // negative as a signed integer; any shift by one or more makes it positive or zero.
            w >>= in.Byte() % 64;
            const auto n = static_cast<std::int64_t>(w);
            const std::string text = std::to_string(n);
            Require("from integer", a, b, text,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(static_cast<long double>(n)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(SoftExtended(n)); }));
            // The low 32 bits of the same word, so 2^32 + 5 is tried as 5. The text in a report
            // still shows the 64-bit number.
            const auto u = static_cast<std::uint32_t>(w);
            Require("from unsigned", a, b, text,
                    Run([&](Outcome& o) { o.bits = hard::BitsOf(static_cast<long double>(u)); }),
                    Run([&](Outcome& o) { o.bits = soft::BitsOf(SoftExtended(u)); }));
            break;
        }
        case 9:
            Require("RoundToInt32", a, b, none,
                    Run([&](Outcome& o) { o.integer = hard::RoundToInt32(ha); }),
                    Run([&](Outcome& o) { o.integer = soft::RoundToInt32(sa); }));
            break;
        case 10:
            Require("RoundToInt64", a, b, none,
                    Run([&](Outcome& o) { o.integer = hard::RoundToInt64(ha); }),
                    Run([&](Outcome& o) { o.integer = soft::RoundToInt64(sa); }));
            break;
        case 11:
        case 12: {
            // Digits from the rest of the input, one digit a byte (long runs of zeros and nines
            // come easily), and a power of ten that reaches both ends of the range.
            const int power = static_cast<int>(static_cast<std::int16_t>(in.Word(2)) % 5200);
            std::string digits;
            while (in.Left() > 0) {
                const std::uint8_t c = in.Byte();
                // Bytes below 200 give the ten digits evenly, 200 to 227 give a further 0 and 228
                // to 255 a further 9. So 0 and 9 each come from 48 of the 256 byte values and the
                // other digits from 20 each.
                digits += static_cast<char>('0' + (c < 200 ? c % 10 : c < 228 ? 0 : 9));
            }
            // An input that ended early still gives a number to convert, zero.
            if (digits.empty()) digits = "0";
            const std::string text = digits + "e" + std::to_string(power);
            Require("DecimalToExtended", a, b, text, Run([&](Outcome& o) {
                        o.bits = hard::BitsOf(hard::DecimalToExtended(digits, power));
                    }),
                    Run([&](Outcome& o) {
                        o.bits = soft::BitsOf(soft::DecimalToExtended(digits, power));
                    }));
            break;
        }
        case 13: {
            // Infinities and NaNs have no decimal digits to compare, so they are passed over. The
            // magnitude is converted below, which makes the sign of the operand irrelevant.
            if (!hard::IsFinite(ha)) break;
            const auto digits = [](const kurvix::DecimalDigits& d) {
                return d.digits + "e" + std::to_string(d.exponent);
            };
            Require(
                "ToDecimalDigits", a, b, none,
                Run([&](Outcome& o) { o.text = digits(hard::ToDecimalDigits(hard::Fabs(ha))); }),
                Run([&](Outcome& o) { o.text = digits(soft::ToDecimalDigits(soft::Fabs(sa))); }));
            break;
        }
    }
    return 0;
}
