#include "engine/plot/entry_windows.h"

#include <array>

#include "engine/arithmetic/conversions.h"

namespace kurvix {
namespace {

constexpr std::array kParabelFields{
    EntryField{"Edit1", "1", false, "a, the coefficient of x²"},
    EntryField{"edit2", "0", false, "b, the coefficient of x"},
    EntryField{"edit3", "0", false, "c, the constant term"},
};

constexpr std::array kFracParabelFields{
    EntryField{"Edit1", "1", false, "numerator of a, the coefficient of x²"},
    EntryField{"edit2", "0", false, "numerator of b, the coefficient of x"},
    EntryField{"edit3", "0", false, "numerator of c, the constant term"},
    EntryField{"Edit4", "1", true, "denominator of a, the coefficient of x²"},
    EntryField{"Edit5", "1", true, "denominator of b, the coefficient of x"},
    EntryField{"Edit6", "1", true, "denominator of c, the constant term"},
};

constexpr std::array kLineFields{
    EntryField{"Edit1", "1", false, "a, the slope"},
    EntryField{"edit2", "0", false, "b, the constant term"},
};

constexpr std::array kFracLineFields{
    EntryField{"Edit1", "1", false, "numerator of a, the slope"},
    EntryField{"edit2", "0", false, "numerator of b, the constant term"},
    EntryField{"Edit3", "1", true, "denominator of a, the slope"},
    EntryField{"Edit4", "1", true, "denominator of b, the constant term"},
};

constexpr std::array kEllipseFields{
    EntryField{"Edit1", "1", true, "a, the semi-axis along x"},
    EntryField{"Edit2", "1", true, "b, the semi-axis along y"},
};

}  // namespace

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

bool PassesZeroCheck(std::string_view text) {
    return ValInteger(text).Value != 0;
}

}  // namespace kurvix
