/*
 * Keeps a constant table for each entry window and hands it out as a span. A field's row number is
 * the key shared by the text lookup, the zero check and the storing of coefficients, so moving a
 * row changes what that number means to all of them. ReadCoefficients follows each row's slot and
 * gives the slots without a row their defaults.
 */
#include "engine/plot/entry_windows.h"

#include <array>

#include "engine/arithmetic/conversions.h"

namespace kurvix {
namespace {

// A line's slope is stored where a parabola keeps b, its constant where it keeps c.
constexpr std::array kParabelFields{
    EntryField{"Edit1", "1", &PlotState::CoefA, false, "a, the coefficient of x²"},
    EntryField{"edit2", "0", &PlotState::CoefB, false, "b, the coefficient of x"},
    EntryField{"edit3", "0", &PlotState::CoefC, false, "c, the constant term"},
};

// Only the denominators are guarded, because ScaleCoefficients divides by them.
constexpr std::array kFracParabelFields{
    EntryField{"Edit1", "1", &PlotState::CoefA, false, "numerator of a, the coefficient of x²"},
    EntryField{"edit2", "0", &PlotState::CoefB, false, "numerator of b, the coefficient of x"},
    EntryField{"edit3", "0", &PlotState::CoefC, false, "numerator of c, the constant term"},
    EntryField{"Edit4", "1", &PlotState::DenA, true, "denominator of a, the coefficient of x²"},
    EntryField{"Edit5", "1", &PlotState::DenB, true, "denominator of b, the coefficient of x"},
    EntryField{"Edit6", "1", &PlotState::DenC, true, "denominator of c, the constant term"},
};

// With no row for CoefA, ReadCoefficients sets it to 0, and the line is traced as a parabola
// without its square term.
constexpr std::array kLineFields{
    EntryField{"Edit1", "1", &PlotState::CoefB, false, "a, the slope"},
    EntryField{"edit2", "0", &PlotState::CoefC, false, "b, the constant term"},
};

constexpr std::array kFracLineFields{
    EntryField{"Edit1", "1", &PlotState::CoefB, false, "numerator of a, the slope"},
    EntryField{"edit2", "0", &PlotState::CoefC, false, "numerator of b, the constant term"},
    EntryField{"Edit3", "1", &PlotState::DenB, true, "denominator of a, the slope"},
    EntryField{"Edit4", "1", &PlotState::DenC, true, "denominator of b, the constant term"},
};

// DrawEllipse reads rows 0 and 1 by number, so these two must keep their order.
constexpr std::array kEllipseFields{
    EntryField{"Edit1", "1", nullptr, true, "a, the semi-axis along x"},
    EntryField{"Edit2", "1", nullptr, true, "b, the semi-axis along y"},
};

}  // namespace

// The spans view constants with static storage and stay valid after the call. A value outside the
// enum gives an empty span.
std::span<const EntryField> FieldsOf(EntryWindow window) {
    switch (window) {
        case EntryWindow::Parabel:
            return kParabelFields;
        case EntryWindow::FracParabel:
            return kFracParabelFields;
        case EntryWindow::Line:
            return kLineFields;
        case EntryWindow::FracLine:
            return kFracLineFields;
        case EntryWindow::Ellipse:
            return kEllipseFields;
    }
    return {};
}

// ErrorPos is ignored: a text that does not conform is judged by what it converts to.
bool PassesZeroCheck(std::string_view text) {
    return ValInteger(text).Value != 0;
}

}  // namespace kurvix
