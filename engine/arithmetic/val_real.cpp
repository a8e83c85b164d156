#include <cstdint>
#include <limits>
#include <string>

#include "engine/arithmetic/conversions.h"

namespace kurvix {

namespace {

// Beyond this decimal exponent every non-zero digit string is out of the extended range (or
// below it), so the result is fixed whatever the digits.
constexpr std::int64_t kExponentLimit = 5120;
// The exponent text saturates here instead of wrapping: far past kExponentLimit plus the largest
// possible count of fraction digits, and far from the 64-bit edges.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 62;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int32_t Position(std::size_t index) {
    return static_cast<std::int32_t>(index + 1);
}

class RealScanner {
  public:
    explicit RealScanner(std::string_view text) : text_(text) {}

    ValRealResult Scan() {
        if (text_.empty()) return {0, 1};
        while (More() && Peek() == ' ') ++i_;
        if (More() && (Peek() == '-' || Peek() == '+')) negative_ = text_[i_++] == '-';
        if (!More()) return Refused();

        ScanDigits(false);
        if (More() && Peek() == '.') {
            ++i_;
            if (!More()) return Refused();  // a point must be followed by something
            ScanDigits(true);
        }
        if (More() && (Peek() == 'E' || Peek() == 'e')) {
            ++i_;
            if (!ScanExponent()) return Refused();
        }
        if (More()) return Refused();
        return {Denoted(), 0};
    }

  private:
    bool More() const { return i_ < text_.size(); }
    char Peek() const { return text_[i_]; }

    // A text that does not conform keeps the digits as one whole number: no point, no power of
    // ten, no sign. The position is the offending character's, or one past the end.
    ValRealResult Refused() const { return {accumulated_, Position(i_)}; }

    void ScanDigits(bool fraction) {
        for (; More() && IsDigit(Peek()); ++i_) {
            accumulated_ = Add(Mul(accumulated_, 10), Peek() - '0');
            digits_ += Peek();
            if (fraction) ++fractionDigits_;
        }
    }

    bool ScanExponent() {
        bool negative = false;
        if (More() && (Peek() == '-' || Peek() == '+')) negative = text_[i_++] == '-';
        if (!More() || !IsDigit(Peek())) return false;
        for (; More() && IsDigit(Peek()); ++i_)
            exponent_ =
                exponent_ >= kExponentCap / 10 ? kExponentCap : exponent_ * 10 + (Peek() - '0');
        if (negative) exponent_ = -exponent_;
        return true;
    }

    // The number the conforming text denotes, rounded once to the extended format.
    Extended Denoted() const {
        const std::int64_t power = exponent_ - fractionDigits_;
        Extended magnitude = accumulated_;
        if (power >= kExponentLimit) {
            magnitude = std::numeric_limits<Extended>::infinity();
        } else if (power <= -kExponentLimit) {
            magnitude = 0;
        } else if (power != 0) {
            magnitude = DecimalToExtended(digits_, power);
            // Underflow to a denormal or to zero is no failure; only the overflow is.
            if (IsInf(magnitude)) throw EOverflow();
        }
        return negative_ ? -magnitude : magnitude;
    }

    std::string_view text_;
    std::size_t i_ = 0;
    bool negative_ = false;
    Extended accumulated_ = 0;
    std::string digits_ = "0";  // a leading zero keeps the text valid when there are no digits
    std::int64_t fractionDigits_ = 0;
    std::int64_t exponent_ = 0;
};

}  // namespace

ValRealResult ValReal(std::string_view text) {
    return RealScanner(text).Scan();
}

}  // namespace kurvix
