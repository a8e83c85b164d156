/*
 * Turns the fields and roots a "Draw" reported into a figure: numbers to draw with and a caption
 * made of running text and fractions. Each field is used twice, through its converted value for
 * the curve and through its typed text for the caption, so the two can differ in notation but
 * share signs and zero tests. Curves go through coefficients and a builder that joins them into an
 * equation, while an ellipse has a fixed caption and returns early. Captions hold markup, which
 * the plain-text form strips again.
 */
#include "worksheet/figure.h"

#include <cmath>
#include <cstdio>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"

namespace kurvix {
namespace {

constexpr const char* kMinus = "\u2212";
// A typed number longer than this is shown as the value it stands for.
constexpr std::size_t kLongestTypedNumber = 16;

// A number as the user typed it, without its sign: the text itself when it is a plain number the
// conversion reads whole, otherwise the value it converts to.
std::string Magnitude(const FieldReading& field) {
    const bool whole = field.asWritten;
    std::string shown = field.text;
    // The sign goes because callers set their own from the value: "-2.50" becomes "2.50", with the
    // typed zero kept.
    if (whole && !shown.empty() && (shown[0] == '-' || shown[0] == '+')) shown.erase(0, 1);
    // The length is measured after the sign is gone. A text with any other character, or an empty
    // one, falls through to the converted value.
    if (whole && !shown.empty() && shown.size() <= kLongestTypedNumber &&
        shown.find_first_not_of("0123456789.eE+-") == std::string::npos)
        return shown;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.12g", std::fabs(ExtendedValue(field.value)));
    return buffer;
}

struct Coefficient {
    bool negative = false;
    bool zero = false;
    bool one = false;   // shown as nothing before a power of x
    std::string whole;  // when it is not a fraction
    std::string numerator, denominator;
};

// A null `denominator` means the window has no fractions, and counts as 1. The sign is that of the
// quotient, so -2 over -3 gives a positive 2/3, and both parts are stored without signs.
Coefficient MakeCoefficient(const FieldReading& numerator, const FieldReading* denominator) {
    Coefficient k;
    const double n = ExtendedValue(numerator.value);
    const double d = denominator ? ExtendedValue(denominator->value) : 1;
    k.zero = n == 0;
    k.negative = (n < 0) != (d < 0);
    // A denominator of 1 or -1 is not set as a fraction; its sign already went into `negative`, so
    // 3 over -1 shows as −3.
    if (!denominator || std::fabs(d) == 1) {
        k.whole = Magnitude(numerator);
        k.one = std::fabs(n) == 1;
    } else {
        k.numerator = Magnitude(numerator);
        k.denominator = Magnitude(*denominator);
    }
    return k;
}

// Collects running text in `text_` and moves it into `parts_` whenever a fraction interrupts it.
// With 1/2, 0 and -3 the parts become "y = ", the fraction 1/2, and "x² − 3", markup aside.
class CaptionBuilder {
  public:
    explicit CaptionBuilder(std::string start) : text_(std::move(start)) {}

    // One term: the coefficient and the power of x behind it ("" for the constant term).
    void Term(const Coefficient& k, const std::string& power) {
        // A zero term leaves `empty_` alone, so the next term shown still counts as the first and
        // gets no leading plus.
        if (k.zero) return;
        if (empty_) {
            if (k.negative) text_ += kMinus;
        } else {
            text_ += k.negative ? std::string(" ") + kMinus + " " : " + ";
        }
        empty_ = false;
        if (!k.numerator.empty()) {
            // The text so far, sign included, must become a part before the fraction does, or the
            // order would be lost.
            Flush();
            parts_.push_back({"", k.numerator, k.denominator});
        } else if (!k.one || power.empty()) {
            // A coefficient of one is dropped only before a power; as the constant term it has to
            // be shown.
            text_ += k.whole;
        }
        text_ += power;
    }

    std::vector<FormulaPart> Finish() {
        // With every term zero the caption reads "y = 0".
        if (empty_) text_ += "0";
        Flush();
        // The parts are moved out, so a builder is finished once.
        return std::move(parts_);
    }

  private:
    void Flush() {
        if (!text_.empty()) parts_.push_back({text_, "", ""});
        text_.clear();
    }

    std::string text_;
    bool empty_ = true;
    std::vector<FormulaPart> parts_;
};

const std::string kX = "<i>x</i>";
// The square set in the letter's own face: a text reader then reads "x²" as one word, not as
// "x ²" from two faces.
const std::string kXSquared = "<i>x²</i>";
const std::string kYSquared = "<i>y²</i>";
const std::string kY = "<i>y</i>";

std::vector<FormulaPart> EllipseCaption(const FieldReading& a, const FieldReading& b) {
    // A negative semi-axis keeps its sign inside brackets, −3 giving "(−3)²", since "−3²" would
    // read as a negative number.
    const auto square = [](const FieldReading& field) {
        const std::string shown = Magnitude(field);
        return field.value < 0 ? "(" + std::string(kMinus) + shown + ")²" : shown + "²";
    };
    return {
        {"", kXSquared, square(a)}, {" + ", "", ""}, {"", kYSquared, square(b)}, {" = 1", "", ""}};
}

}  // namespace

std::string CaptionText(const WorksheetFigure& figure) {
    std::string text;
    for (const FormulaPart& part : figure.caption)
        text += part.IsFraction() ? part.numerator + "/" + part.denominator : part.text;
    std::string plain;
    bool markup = false;
    // The test for "<" stands before the copy and the one for ">" after it, so both brackets are
    // dropped along with the tag between them.
    for (char c : text) {
        if (c == '<') markup = true;
        if (!markup) plain += c;
        if (c == '>') markup = false;
    }
    return plain;
}

double ExtendedValue(Extended value) {
    const ExtendedBits bits = BitsOf(value);
    const int exponent = bits.signExponent & kExtendedExponentMask;
    if (exponent == 0 && bits.significand == 0) return 0;
    // The significand is an integer with its leading bit at position 63, hence the extra 63: for
    // 1.0 it is 2^63 with an exponent equal to the bias, and scaling by 2^-63 gives 1.
    const double magnitude =
        std::ldexp(static_cast<double>(bits.significand), exponent - kExtendedBias - 63);
    return (bits.signExponent & kExtendedSignBit) ? -magnitude : magnitude;
}

double Real48Value(const Real48& value) {
    return ExtendedValue(LoadReal48(value));
}

WorksheetFigure MakeWorksheetFigure(EntryWindow window, const SceneResult& scene) {
    WorksheetFigure figure;
    // The fields in table order: numerators first, then the denominators of the fraction windows.
    std::vector<FieldReading> all = scene.fields;
    // Gives every index used below an element, even when the scene reports fewer fields than the
    // window has.
    all.resize(FieldsOf(window).size());
    if (window == EntryWindow::Ellipse) {
        figure.ellipse = true;
        figure.rx = std::fabs(ExtendedValue(all[0].value));
        figure.ry = std::fabs(ExtendedValue(all[1].value));
        figure.caption = EllipseCaption(all[0], all[1]);
        return figure;
    }

    std::vector<Coefficient> terms;
    switch (window) {
        case EntryWindow::Parabel:
            for (int i = 0; i < 3; ++i) terms.push_back(MakeCoefficient(all[i], nullptr));
            break;
        case EntryWindow::FracParabel:
            for (int i = 0; i < 3; ++i) terms.push_back(MakeCoefficient(all[i], &all[i + 3]));
            break;
        case EntryWindow::Line:
            for (int i = 0; i < 2; ++i) terms.push_back(MakeCoefficient(all[i], nullptr));
            break;
        case EntryWindow::FracLine:
            for (int i = 0; i < 2; ++i) terms.push_back(MakeCoefficient(all[i], &all[i + 2]));
            break;
        case EntryWindow::Ellipse:
            break;
    }
    // The window decides this, not the values: a parabola whose first coefficient is 0 still
    // counts as one, and only its caption loses the x² term.
    const bool parabola = terms.size() == 3;
    const auto value = [&](std::size_t numerator, std::size_t denominator) {
        const double n = ExtendedValue(all[numerator].value);
        return denominator < all.size() ? n / ExtendedValue(all[denominator].value) : n;
    };
    // An index past the end tells `value` that there is no denominator to divide by.
    const std::size_t none = all.size();
    if (parabola) {
        const bool fraction = window == EntryWindow::FracParabel;
        figure.a = value(0, fraction ? 3 : none);
        figure.b = value(1, fraction ? 4 : none);
        figure.c = value(2, fraction ? 5 : none);
    } else {
        const bool fraction = window == EntryWindow::FracLine;
        figure.line = true;
        figure.b = value(0, fraction ? 2 : none);
        figure.c = value(1, fraction ? 3 : none);
    }

    CaptionBuilder caption(kY + " = ");
    if (parabola) caption.Term(terms[0], kXSquared);
    caption.Term(terms[parabola ? 1 : 0], kX);
    caption.Term(terms[parabola ? 2 : 1], "");
    figure.caption = caption.Finish();

    if (parabola)
        for (const Real48& root : scene.roots) figure.roots.push_back(Real48Value(root));
    return figure;
}

}  // namespace kurvix
