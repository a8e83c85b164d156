#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/quadratic_samples.h"
#include "engine/plot/plot.h"

namespace kurvix {
namespace {

// 1 as the six bytes of a Real48, written directly as the denominators of decimal figures.
constexpr Real48 kOne{{0x81, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Real48 kZero{};

constexpr std::int32_t kFirstSample = -800;
constexpr std::int32_t kLastSample = 800;

}  // namespace

void Plot::DrawCurve(std::int32_t Kind, bool Repaint) {
    if (!Repaint) {
        storeTraceable_ = false;
        reportedRoots_ = 0;
        ReadCoefficients(Kind);
        ScaleCoefficients();
        storeTraceable_ = true;
    } else if (!storeTraceable_) {
        // A fresh draw failed before its coefficients were complete: there is no curve to show.
        return;
    }
    TraceCurve(Repaint);
    if (!Repaint && (Kind == fkParabola || Kind == fkFracParabola)) ReportRoots();
}

void Plot::ReadCoefficients(std::int32_t kind) {
    EntryWindow window;
    switch (kind) {
        case fkParabola:
            window = EntryWindow::Parabel;
            break;
        case fkFracParabola:
            window = EntryWindow::FracParabel;
            break;
        case fkLine:
            window = EntryWindow::Line;
            break;
        case fkFracLine:
            window = EntryWindow::FracLine;
            break;
        default:
            return;
    }
    PlotState& s = state_;
    const auto fields = FieldsOf(window);
    // Only the value counts; a text that does not conform is drawn as what it converts to.
    for (std::size_t row = 0; row < fields.size(); ++row)
        StoreReal48(ValReal(fields_.Text(window, row)).Value, s.*fields[row].slot);
    // What the window has no field for is a denominator of 1 or a coefficient of 0.
    const auto hasField = [&](Real48 PlotState::*slot) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const EntryField& field) { return field.slot == slot; });
    };
    for (Real48 PlotState::*den : {&PlotState::DenA, &PlotState::DenB, &PlotState::DenC})
        if (!hasField(den)) s.*den = kOne;
    for (Real48 PlotState::*coef : {&PlotState::CoefA, &PlotState::CoefB, &PlotState::CoefC})
        if (!hasField(coef)) s.*coef = kZero;
}

void Plot::ScaleCoefficients() {
    // Each step is rounded to Real48 before the next one reads it; the root report works on
    // exactly these rounded values.
    PlotState& s = state_;
    const Extended ppu = PixelsPerUnit;
    StoreReal48(Mul(LoadReal48(s.DenA), ppu), s.DenA);
    StoreReal48(Div(LoadReal48(s.CoefA), LoadReal48(s.DenA)), s.CoefA);
    StoreReal48(Div(LoadReal48(s.CoefB), LoadReal48(s.DenB)), s.CoefB);
    StoreReal48(Div(LoadReal48(s.CoefC), LoadReal48(s.DenC)), s.CoefC);
    StoreReal48(Neg(LoadReal48(s.CoefA)), s.CoefA);
    StoreReal48(Neg(LoadReal48(s.CoefB)), s.CoefB);
    StoreReal48(Neg(LoadReal48(s.CoefC)), s.CoefC);
    StoreReal48(Mul(LoadReal48(s.CoefC), ppu), s.CoefC);
}

void Plot::TraceCurve(bool repaint) {
    PlotState& s = state_;
    const FrameBounds f = frame_.Bounds();
    const Coord cx = f.CX(), cy = f.CY();
    const Extended a = LoadReal48(s.CoefA);
    const Extended b = LoadReal48(s.CoefB);
    const Extended c = LoadReal48(s.CoefC);
    // (CoefA * X^2 + CoefB * X) + CoefC, rounded only at the end; X^2 is an exact integer.
    const auto sampleAt = [&](std::int32_t x) {
        const Extended square = static_cast<Extended>(x * x);
        return RoundToInteger(Add(Add(Mul(a, square), Mul(b, x)), c));
    };
    // The same samples in one loop, as far as they come without a fault; the rest step by step.
    std::array<std::int32_t, kLastSample - kFirstSample + 1> samples;
    const std::size_t fast =
        QuadraticSamples(a, b, c, kFirstSample, samples.size(), samples.data());
    const auto sample = [&](std::int32_t x) {
        const std::size_t i = std::size_t(x - kFirstSample);
        return i < fast ? samples[i] : sampleAt(x);
    };

    try {
        s.SampleX = kFirstSample;
        s.SampleY = sample(s.SampleX);
        canvas_.MoveTo(cx + s.SampleX, cy + s.SampleY);
        ++s.SampleX;
        while (s.SampleX <= kLastSample) {
            s.SampleY = sample(s.SampleX);
            canvas_.LineTo(cx + s.SampleX, cy + s.SampleY);
            ++s.SampleX;
        }
    } catch (const EMathError&) {
        // "Draw" reports a sample off the 32-bit range once; a repaint would raise the same
        // error box again and again, so it ends the curve there quietly.
        if (!repaint) throw;
    }
}

}  // namespace kurvix
