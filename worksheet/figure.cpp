#include "worksheet/figure.h"

#include <cmath>
#include <cstdio>
#include <iterator>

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
    if (whole && !shown.empty() && (shown[0] == '-' || shown[0] == '+')) shown.erase(0, 1);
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

Coefficient MakeCoefficient(const FieldReading& numerator, const FieldReading* denominator) {
    Coefficient k;
    const double n = ExtendedValue(numerator.value);
    const double d = denominator ? ExtendedValue(denominator->value) : 1;
    k.zero = n == 0;
    k.negative = (n < 0) != (d < 0);
    if (!denominator || std::fabs(d) == 1) {
        k.whole = Magnitude(numerator);
        k.one = std::fabs(n) == 1;
    } else {
        k.numerator = Magnitude(numerator);
        k.denominator = Magnitude(*denominator);
    }
    return k;
}

class CaptionBuilder {
  public:
    explicit CaptionBuilder(std::string start) : text_(std::move(start)) {}

    // One term: the coefficient and the power of x behind it ("" for the constant term).
    void Term(const Coefficient& k, const std::string& power) {
        if (k.zero) return;
        if (empty_) {
            if (k.negative) text_ += kMinus;
        } else {
            text_ += k.negative ? std::string(" ") + kMinus + " " : " + ";
        }
        empty_ = false;
        if (!k.numerator.empty()) {
            Flush();
            parts_.push_back({"", k.numerator, k.denominator});
        } else if (!k.one || power.empty()) {
            text_ += k.whole;
        }
        text_ += power;
    }

    std::vector<FormulaPart> Finish() {
        if (empty_) text_ += "0";
        Flush();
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
    const double magnitude =
        std::ldexp(static_cast<double>(bits.significand), exponent - kExtendedBias - 63);
    return (bits.signExponent & kExtendedSignBit) ? -magnitude : magnitude;
}

double Real48Value(const Real48& value) {
    return ExtendedValue(LoadReal48(value));
}

WorksheetFigure MakeWorksheetFigure(EntryWindow window, const SceneResult& scene) {
    const FigureRow& row = FigureOf(window);
    WorksheetFigure figure;
    figure.drawing = row.drawing;
    std::vector<FieldReading> all = scene.fields;
    all.resize(row.fields.size());
    switch (row.drawing) {
        case FigureDrawing::Ellipse:
            figure.rx = std::fabs(ExtendedValue(all[0].value));
            figure.ry = std::fabs(ExtendedValue(all[1].value));
            figure.caption = EllipseCaption(all[0], all[1]);
            return figure;
        case FigureDrawing::Curve:
            break;
    }

    // The fields in table order: a numerator for each term from x to the power of the degree
    // down to the constant, then with fractions their denominators in the same order.
    const std::size_t terms = std::size_t(row.degree) + 1;
    std::vector<Coefficient> coefficients;
    for (std::size_t i = 0; i < terms; ++i)
        coefficients.push_back(MakeCoefficient(all[i], row.fractions ? &all[i + terms] : nullptr));
    const auto value = [&](std::size_t i) {
        const double n = ExtendedValue(all[i].value);
        return row.fractions ? n / ExtendedValue(all[i + terms].value) : n;
    };
    // y = a·x² + b·x + c: the terms of a lower degree are the last ones.
    double* const coefficient[] = {&figure.a, &figure.b, &figure.c};
    const std::string powers[] = {kXSquared, kX, ""};
    const std::size_t first = std::size(powers) - terms;
    for (std::size_t i = 0; i < terms; ++i) *coefficient[first + i] = value(i);
    figure.line = row.degree == 1;

    CaptionBuilder caption(kY + " = ");
    for (std::size_t i = 0; i < terms; ++i) caption.Term(coefficients[i], powers[first + i]);
    figure.caption = caption.Finish();

    if (row.reportsRoots)
        for (const Real48& root : scene.roots) figure.roots.push_back(Real48Value(root));
    return figure;
}

}  // namespace kurvix
