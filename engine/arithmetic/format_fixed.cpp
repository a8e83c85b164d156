#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/arithmetic/conversions.h"

namespace kurvix {

namespace {

constexpr int kSignificantDigits = 18;
constexpr std::size_t kMaxLength = 255;
// The fixed form is used below 2^120 (37 integer digits, 38 after a carry); with a sign and the
// point this many decimals still fit into kMaxLength.
constexpr int kMaxDecimals = static_cast<int>(kMaxLength) - 40;

// The magnitude rounded to nearest at 18 significant digits: digit i has the weight
// 10^(exponent - i).
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

SignificantDigits ToSignificantDigits(Extended magnitude) {
    DecimalDigits d = ToDecimalDigits(magnitude);
    return {std::move(d.digits), d.exponent};
}

// Adds one unit at the last digit of a decimal digit string; returns whether a carry ran out at
// the front.
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

std::string PadLeft(std::string text, int width) {
    const auto target = static_cast<std::size_t>(std::clamp(width, 0, int(kMaxLength)));
    if (text.size() < target) text.insert(0, target - text.size(), ' ');
    return text;
}

// " 1.5E+0036": sign position, two significant digits rounded half up, four exponent digits.
std::string ExponentForm(bool negative, const SignificantDigits& sd) {
    std::string kept = sd.digits.substr(0, 2);
    int exponent = sd.exponent;
    if (sd.digits[2] >= '5' && IncrementDigits(kept)) {
        kept = "10";
        ++exponent;
    }
    std::string text{negative ? '-' : ' ', kept[0], '.', kept[1], 'E', exponent < 0 ? '-' : '+'};
    const std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 4) text.append(4 - digits.size(), '0');
    return text + digits;
}

std::string FixedForm(bool negative, const SignificantDigits& sd, int decimals) {
    // Every position from 10^max(exponent, 0) down to 10^-(decimals + 1), the one that decides
    // the rounding; positions past the 18th significant digit are zeros.
    const int top = std::max(sd.exponent, 0);
    std::string digits;
    for (int weight = top; weight >= -(decimals + 1); --weight) {
        const int index = sd.exponent - weight;
        digits += index >= 0 && index < kSignificantDigits ? sd.digits[std::size_t(index)] : '0';
    }
    const bool roundUp = digits.back() >= '5';
    digits.pop_back();
    if (roundUp && IncrementDigits(digits)) digits.insert(0, 1, '1');

    const std::size_t integerDigits = digits.size() - std::size_t(decimals);
    std::string text = negative ? "-" : "";
    text.append(digits, 0, integerDigits);
    if (decimals > 0) {
        text += '.';
        text.append(digits, integerDigits);
    }
    return text;
}

}  // namespace

std::string FormatFixed(Extended value, int Width, int Decimals) {
    const bool negative = value < 0;
    if (IsNaN(value)) return PadLeft("Nan", Width);
    if (IsInf(value)) return PadLeft(negative ? "-Inf" : "+Inf", Width);

    const Extended magnitude = Fabs(value);
    const SignificantDigits sd = ToSignificantDigits(magnitude);
    if (magnitude >= Ldexp(Extended(1), 120)) return PadLeft(ExponentForm(negative, sd), Width);
    return PadLeft(FixedForm(negative, sd, std::clamp(Decimals, 0, kMaxDecimals)), Width);
}

}  // namespace kurvix
