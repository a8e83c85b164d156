#include "scene/worksheet_draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

namespace kurvix {
namespace {

// Sizes in points, chosen for print: numbers that stay legible at 1 cm a unit, a formula in the
// size of a heading.
constexpr double kNumberSize = 8;
constexpr double kNameSize = 12;
constexpr double kCaptionSize = 15;
constexpr double kFractionScale = 0.85;  // numerators and denominators of the caption
constexpr double kGridWidth = 0.5;
constexpr double kAxisWidth = 0.9;
constexpr double kCurveWidth = 1.5;
constexpr double kArrowLength = 7, kArrowHalfWidth = 2.6;
constexpr double kTick = 2.2;
constexpr double kRootRadius = 2.6;
constexpr double kLabelGap = 2.5;  // between an axis and its numbers
constexpr double kKnockout = 0.8;  // white around a number over the grid

// One face for every text, set at one size and scaled: each further family or size is a font
// that fontconfig sorts and loads anew, which took a few milliseconds each, a third of a
// worksheet's run for the six of them.
constexpr const char* kFont = "Serif";
constexpr double kSetSize = 10;
constexpr const char* kNumberFont = kFont;   // the axis and root numbers
constexpr const char* kFormulaFont = kFont;  // the caption and the axis names

// The first text of the drawings of this thread that the fonts had no glyphs for.
thread_local std::string g_undrawn;

// Whether every character of `layout` but blanks has a glyph that puts ink on the page: none
// may be missing from the fonts, and a damaged font file may give one that draws nothing.
bool Inked(PangoLayout* layout) {
    if (pango_layout_get_unknown_glyphs_count(layout) > 0) return false;
    const char* const text = pango_layout_get_text(layout);
    PangoLayoutIter* const iter = pango_layout_get_iter(layout);
    bool inked = true;
    do {
        const PangoLayoutRun* const run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        const PangoGlyphString* const glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs && inked; ++i) {
            const gunichar c = g_utf8_get_char(text + run->item->offset + glyphs->log_clusters[i]);
            if (g_unichar_isspace(c) || g_unichar_iszerowidth(c)) continue;
            PangoRectangle ink;
            pango_font_get_glyph_extents(run->item->analysis.font, glyphs->glyphs[i].glyph, &ink,
                                         nullptr);
            inked = ink.width > 0 && ink.height > 0;
        }
    } while (inked && pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return inked;
}

struct Rgb {
    double r, g, b;
};
constexpr Rgb kGridColour{0.80, 0.80, 0.80};
constexpr Rgb kCurveColour{0.05, 0.25, 0.70};
constexpr Rgb kRootColour{0.80, 0.10, 0.10};

void SetColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Text set the same way on every surface: no hinting of shapes or metrics, so that a PNG, an
// SVG and a PDF of one figure have one layout, and 1 point of font size is one unit of the page.
class TextSetter {
  public:
    TextSetter()
        : context_(pango_font_map_create_context(pango_cairo_font_map_get_default()),
                   g_object_unref) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context_.get(), options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context_.get(), 72);
    }

    void FollowTransform(cairo_t* cr) { pango_cairo_update_context(cr, context_.get()); }

    // A text set at kSetSize, to be drawn `scale` times as large.
    struct Text {
        std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout;
        double scale;
    };

    Text Make(const std::string& markup, const char* family, double size, bool italic = false) {
        Text text{{pango_layout_new(context_.get()), g_object_unref}, size / kSetSize};
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, family);
        pango_font_description_set_size(font, int(std::lround(kSetSize * PANGO_SCALE)));
        pango_layout_set_font_description(text.layout.get(), font);
        pango_font_description_free(font);
        const std::string set = italic ? "<i>" + markup + "</i>" : markup;
        pango_layout_set_markup(text.layout.get(), set.c_str(), -1);
        return text;
    }

  private:
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> context_;
};

struct Extent {
    double width, height, baseline;  // logical box; baseline from its top
};

Extent Measure(const TextSetter::Text& text) {
    PangoRectangle logical;
    pango_layout_get_extents(text.layout.get(), nullptr, &logical);
    const double scale = text.scale / PANGO_SCALE;
    return {logical.width * scale, logical.height * scale,
            pango_layout_get_baseline(text.layout.get()) * scale};
}

class Painter {
  public:
    Painter(cairo_t* cr, std::vector<PlacedText>* texts) : cr_(cr), texts_(texts) {
        if (cr_) setter_.FollowTransform(cr_);
    }

    TextSetter& Setter() { return setter_; }

    // Draws `text` with its logical box's top left at (x, y).
    void Show(const TextSetter::Text& text, double x, double y, double size, bool italic = false) {
        cairo_save(cr_);
        cairo_translate(cr_, x, y);
        cairo_scale(cr_, text.scale, text.scale);
        cairo_move_to(cr_, 0, 0);
        pango_cairo_show_layout(cr_, text.layout.get());
        cairo_restore(cr_);
        if (g_undrawn.empty() && !Inked(text.layout.get()))
            g_undrawn = pango_layout_get_text(text.layout.get());
        if (texts_)
            texts_->push_back({pango_layout_get_text(text.layout.get()), x,
                               y + Measure(text).baseline, size, italic});
    }

    // A number beside an axis, on white so that the grid does not run through it.
    void Number(const std::string& text, double x, double y, double anchorX, double anchorY) {
        auto layout = setter_.Make(text, kNumberFont, kNumberSize);
        const Extent e = Measure(layout);
        const double left = x - anchorX * e.width, top = y - anchorY * e.height;
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_rectangle(cr_, left - kKnockout, top, e.width + 2 * kKnockout, e.height);
        cairo_fill(cr_);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        Show(layout, left, top, kNumberSize);
    }

    // The caption's parts side by side on one baseline; its width, drawn only with `cr_`.
    double Caption(const std::vector<FormulaPart>& parts, double x, double baseline) {
        double width = 0;
        for (const FormulaPart& part : parts) {
            if (!part.IsFraction()) {
                auto layout = setter_.Make(part.text, kFormulaFont, kCaptionSize);
                const Extent e = Measure(layout);
                if (cr_) {
                    cairo_set_source_rgb(cr_, 0, 0, 0);
                    Show(layout, x + width, baseline - e.baseline, kCaptionSize);
                }
                width += e.width;
                continue;
            }
            const double size = kCaptionSize * kFractionScale;
            auto top = setter_.Make(part.numerator, kFormulaFont, size);
            auto bottom = setter_.Make(part.denominator, kFormulaFont, size);
            const Extent n = Measure(top), d = Measure(bottom);
            const double pad = 0.15 * kCaptionSize;
            const double bar = std::max(n.width, d.width) + pad;
            // The bar sits where a minus sign would, on the formula's axis.
            const double axis = baseline - 0.3 * kCaptionSize;
            const double thickness = 0.055 * kCaptionSize;
            const double gap = 0.08 * kCaptionSize;
            if (cr_) {
                cairo_set_source_rgb(cr_, 0, 0, 0);
                const double left = x + width + pad / 2;
                cairo_rectangle(cr_, left, axis - thickness / 2, bar, thickness);
                cairo_fill(cr_);
                // The numerator's baseline a little above the bar: half its logical descent is
                // the room the font leaves below its letters anyway.
                const double numeratorBaseline =
                    axis - thickness / 2 - gap - 0.5 * (n.height - n.baseline);
                Show(top, left + (bar - n.width) / 2, numeratorBaseline - n.baseline, size);
                Show(bottom, left + (bar - d.width) / 2, axis + thickness / 2 + gap * 0.5, size);
            }
            width += bar + pad;
        }
        return width;
    }

  private:
    cairo_t* cr_;
    std::vector<PlacedText>* texts_;
    TextSetter setter_;
};

std::string NumberText(int value) {
    // The minus sign, not the hyphen, as printed mathematics has it.
    return value < 0 ? "\u2212" + std::to_string(-value) : std::to_string(value);
}

void Arrowhead(cairo_t* cr, double x, double y, double dx, double dy) {
    // The tip at (x, y), pointing along (dx, dy).
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - dx * kArrowLength - dy * kArrowHalfWidth,
                  y - dy * kArrowLength + dx * kArrowHalfWidth);
    cairo_line_to(cr, x - dx * kArrowLength + dy * kArrowHalfWidth,
                  y - dy * kArrowLength - dx * kArrowHalfWidth);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Grid(cairo_t* cr, const WorksheetPage& page) {
    const PlaneBox& p = page.plane;
    cairo_set_line_width(cr, kGridWidth);
    SetColour(cr, kGridColour);
    for (double x = std::ceil(p.left); x <= p.right; ++x) {
        cairo_move_to(cr, page.X(x), page.Y(p.top));
        cairo_line_to(cr, page.X(x), page.Y(p.bottom));
    }
    for (double y = std::ceil(p.bottom); y <= p.top; ++y) {
        cairo_move_to(cr, page.X(p.left), page.Y(y));
        cairo_line_to(cr, page.X(p.right), page.Y(y));
    }
    cairo_stroke(cr);
}

void AxisNumbers(Painter& painter, cairo_t* cr, const WorksheetPage& page) {
    const PlaneBox& p = page.plane;
    // The widest number decides the spacing of both axes.
    const int extreme = int(std::ceil(std::max({-p.left, p.right, -p.bottom, p.top})));
    auto widest = painter.Setter().Make(NumberText(-extreme), kNumberFont, kNumberSize);
    const Extent e = Measure(widest);
    const int step = LabelStep(page.unit, std::max(e.width, 1.6 * e.height), 0.6 * e.height);
    const double ox = page.X(0), oy = page.Y(0);
    // Numbers near the arrowheads would collide with the axis names.
    const double room = kArrowLength;
    cairo_set_line_width(cr, kAxisWidth);
    for (int k = int(std::ceil(p.left / step)) * step; k <= p.right; k += step) {
        const double x = page.X(k);
        if (k == 0 || x - e.width / 2 < page.X(p.left) || x + e.width / 2 > page.X(p.right) - room)
            continue;
        painter.Number(NumberText(k), x, oy + kLabelGap + kTick / 2, 0.5, 0);
        cairo_move_to(cr, x, oy - kTick);
        cairo_line_to(cr, x, oy + kTick);
        cairo_stroke(cr);
    }
    for (int k = int(std::ceil(p.bottom / step)) * step; k <= p.top; k += step) {
        const double y = page.Y(k);
        if (k == 0 || y + e.height / 2 > page.Y(p.bottom) ||
            y - e.height / 2 < page.Y(p.top) + room)
            continue;
        painter.Number(NumberText(k), ox - kLabelGap - kTick / 2, y, 1, 0.5);
        cairo_move_to(cr, ox - kTick, y);
        cairo_line_to(cr, ox + kTick, y);
        cairo_stroke(cr);
    }
    painter.Number("0", ox - kLabelGap, oy + kLabelGap, 1, 0);
}

void Axes(Painter& painter, cairo_t* cr, const WorksheetPage& page) {
    const PlaneBox& p = page.plane;
    const double ox = page.X(0), oy = page.Y(0);
    const double right = page.X(p.right) + kArrowLength, top = page.Y(p.top) - kArrowLength;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kAxisWidth);
    cairo_move_to(cr, page.X(p.left), oy);
    cairo_line_to(cr, right - kArrowLength / 2, oy);
    cairo_move_to(cr, ox, page.Y(p.bottom));
    cairo_line_to(cr, ox, top + kArrowLength / 2);
    cairo_stroke(cr);
    Arrowhead(cr, right, oy, 1, 0);
    Arrowhead(cr, ox, top, 0, -1);

    auto x = painter.Setter().Make("x", kFormulaFont, kNameSize, true);
    const Extent ex = Measure(x);
    painter.Show(x, right - ex.width, oy + kArrowHalfWidth + 1, kNameSize, true);
    auto y = painter.Setter().Make("y", kFormulaFont, kNameSize, true);
    const Extent ey = Measure(y);
    painter.Show(y, ox + kArrowHalfWidth + 2.5, top - ey.baseline * 0.25, kNameSize, true);
}

void Figure(cairo_t* cr, const WorksheetPage& page, const WorksheetFigure& figure) {
    // The curve may run past the box by its own width; the clip ends it at the edges.
    const PlaneBox box = page.plane.Grown(kCurveWidth / page.unit);
    const auto at = [&](PlanePoint q) { return std::pair{page.X(q.x), page.Y(q.y)}; };
    if (figure.ellipse) {
        // Within 0.01 of a device pixel of the true ellipse however finely it is printed: the
        // tolerance is taken in points at the finest resolution a page is drawn at.
        const double pointsPerPixel = 72.0 / 4800;
        for (const auto& run :
             EllipseRuns(figure.rx, figure.ry, box, page.unit, 0.01 * pointsPerPixel)) {
            const auto [sx, sy] = at(run.front().start);
            cairo_move_to(cr, sx, sy);
            for (const CubicPiece& piece : run) {
                const auto [x1, y1] = at(piece.control1);
                const auto [x2, y2] = at(piece.control2);
                const auto [x3, y3] = at(piece.end);
                cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
            }
            const PlanePoint s = run.front().start, e = run.back().end;
            if (s.x == e.x && s.y == e.y) cairo_close_path(cr);
        }
    } else {
        for (const QuadraticPiece& piece : CurvePieces(figure.a, figure.b, figure.c, box)) {
            // The quadratic as the cubic with the same curve: its controls two thirds of the
            // way from each end to the quadratic's control point.
            const auto [x0, y0] = at(piece.start);
            const auto [xc, yc] = at(piece.control);
            const auto [x3, y3] = at(piece.end);
            cairo_move_to(cr, x0, y0);
            cairo_curve_to(cr, x0 + 2 * (xc - x0) / 3, y0 + 2 * (yc - y0) / 3,
                           x3 + 2 * (xc - x3) / 3, y3 + 2 * (yc - y3) / 3, x3, y3);
        }
    }
    SetColour(cr, kCurveColour);
    cairo_set_line_width(cr, kCurveWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

bool RootShown(const WorksheetPage& page, const WorksheetFigure::Root& root) {
    return root.x >= page.plane.left && root.x <= page.plane.right;
}

void RootDots(cairo_t* cr, const WorksheetPage& page, const WorksheetFigure& figure) {
    SetColour(cr, kRootColour);
    for (const WorksheetFigure::Root& root : figure.roots) {
        if (!RootShown(page, root)) continue;
        cairo_arc(cr, page.X(root.x), page.Y(0), kRootRadius, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// The roots' numbers above the axis; one that would overlap the one before goes higher. They
// go under the curve, which stays whole.
void RootNumbers(Painter& painter, const WorksheetPage& page, const WorksheetFigure& figure) {
    double lastRight = -1e300, lift = 0;
    for (const WorksheetFigure::Root& root : figure.roots) {
        if (!RootShown(page, root)) continue;
        const double x = page.X(root.x), y = page.Y(0);
        auto layout = painter.Setter().Make(root.label, kNumberFont, kNumberSize);
        const Extent e = Measure(layout);
        lift = x - e.width / 2 < lastRight + 2 ? lift + e.height : 0;
        painter.Number(root.label, x, y - kRootRadius - kLabelGap - lift, 0.5, 1);
        lastRight = x + e.width / 2;
    }
}

}  // namespace

std::string TakeUndrawnText() {
    return std::exchange(g_undrawn, {});
}

double CaptionWidth(const WorksheetFigure& figure) {
    Painter measure(nullptr, nullptr);
    return measure.Caption(figure.caption, 0, 0);
}

void DrawWorksheet(cairo_t* cr, const WorksheetPage& page, const WorksheetFigure& figure,
                   std::vector<PlacedText>* texts) {
    Painter painter(cr, texts);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    cairo_save(cr);
    cairo_rectangle(cr, page.X(page.plane.left), page.Y(page.plane.top), page.PlotWidth(),
                    page.PlotHeight());
    cairo_clip(cr);
    Grid(cr, page);
    AxisNumbers(painter, cr, page);
    cairo_restore(cr);

    Axes(painter, cr, page);

    cairo_save(cr);
    cairo_rectangle(cr, page.X(page.plane.left), page.Y(page.plane.top), page.PlotWidth(),
                    page.PlotHeight());
    cairo_clip(cr);
    RootNumbers(painter, page, figure);
    Figure(cr, page, figure);
    RootDots(cr, page, figure);
    cairo_restore(cr);

    const double width = CaptionWidth(figure);
    // Centred over the page, with the baseline low enough for a fraction's numerator.
    painter.Caption(figure.caption, (page.width - width) / 2, kCaptionBand * 0.62);
}

}  // namespace kurvix
