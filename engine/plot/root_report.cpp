/*
 * Solves the quadratic held in state_ and writes the outcome to the info window, with the roots
 * converted from pixels to units.
 */
#include "engine/arithmetic/conversions.h"
#include "engine/plot/plot.h"

namespace kurvix {
namespace {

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
        // This path leaves Root1, Root2 and reportedRoots_ unwritten.
        info_.Add("D < 0   => no roots");
        return;
    }
    // With a = -1, b = 0, c = 1600 the discriminant is 6400, so Root1 is -40 and Root2 is 40
    // pixels: a negative a puts the smaller root first.
    StoreReal48(Div(Add(Neg(b), Sqrt(discriminant())), Mul(a, 2)), s.Root1);
    StoreReal48(Div(Sub(Neg(b), Sqrt(discriminant())), Mul(a, 2)), s.Root2);
    // 1 / PixelsPerUnit, rounded to extended precision.
    const Extended unitsPerPixel = Div(1, PixelsPerUnit);
    // 40 pixels become 1 unit, so the roots above end as -1 and 1.
    StoreReal48(Mul(LoadReal48(s.Root1), unitsPerPixel), s.Root1);
    StoreReal48(Mul(LoadReal48(s.Root2), unitsPerPixel), s.Root2);

    s.RootText = NumberForm(s.Root1);
    // Compared as stored, so roots that differ only beyond Real48's 40 significant bits count as
    // one.
    if (LoadReal48(s.Root1) == LoadReal48(s.Root2)) {
        s.RootText = "root: " + s.RootText;
        info_.Add(s.RootText);
        reportedRoots_ = 1;
        return;
    }
    s.RootText = "root 1: " + s.RootText;
    info_.Add(s.RootText);
    s.RootText = NumberForm(s.Root2);
    s.RootText = "root 2: " + s.RootText;
    info_.Add(s.RootText);
    reportedRoots_ = 2;
}

}  // namespace kurvix
