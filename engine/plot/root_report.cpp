#include "engine/arithmetic/conversions.h"
#include "engine/plot/plot.h"

namespace kurvix {
namespace {

// Held in extended precision: 0.025 rounded to 64 bits.
constexpr Extended kUnitsPerPixel = Extended{1} / PixelsPerUnit;
constexpr int kRootWidth = 5;
constexpr int kRootDecimals = 8;

std::string NumberForm(const Real48& root) {
    return FormatFixed(LoadReal48(root), kRootWidth, kRootDecimals);
}

}  // namespace

void Plot::ReportRoots() {
    PlotState& s = state_;
    info_.Add("");

    // Pixel-space coefficients as the scaling left them.
    const Extended a = LoadReal48(s.CoefA);
    const Extended b = LoadReal48(s.CoefB);
    const Extended c = LoadReal48(s.CoefC);
    const auto discriminant = [&] { return Sub(Mul(b, b), Mul(Mul(a, 4), c)); };

    if (discriminant() < 0) {
        info_.Add("D < 0   => no roots");
        return;
    }
    StoreReal48(Div(Add(Neg(b), Sqrt(discriminant())), Mul(a, 2)), s.Root1);
    StoreReal48(Div(Sub(Neg(b), Sqrt(discriminant())), Mul(a, 2)), s.Root2);
    StoreReal48(Mul(LoadReal48(s.Root1), kUnitsPerPixel), s.Root1);
    StoreReal48(Mul(LoadReal48(s.Root2), kUnitsPerPixel), s.Root2);

    s.RootText = NumberForm(s.Root1);
    if (LoadReal48(s.Root1) == LoadReal48(s.Root2)) {
        s.RootText = "root: " + s.RootText;
        info_.Add(s.RootText);
        return;
    }
    s.RootText = "root 1: " + s.RootText;
    info_.Add(s.RootText);
    s.RootText = NumberForm(s.Root2);
    s.RootText = "root 2: " + s.RootText;
    info_.Add(s.RootText);
}

}  // namespace kurvix
