#include "worksheet/draw.h"

#include <hb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "worksheet/font_face.h"
#include "worksheet/markup_text.h"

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
constexpr double kLabelGap = 2.5;    // between an axis and its numbers
constexpr double kKnockout = 0.8;    // white around a number over the grid
constexpr double kLabelSize = 9;     // the labels of marked points
constexpr double kLabelReach = 30;   // the farthest a label stands from its point
constexpr double kLeaderReach = 80;  // or, with a line to it, where the figures crowd it
constexpr double kLeaderWidth = 0.4;
constexpr double kExerciseNumberSize = 14;
constexpr double kSampleLength = 24, kSampleGap = 8;  // a figure's line before its caption

// Italics are the upright face slanted, the top of a letter a fifth of its height to the right:
// one face for every text, and DejaVu's own italic is not needed.
constexpr double kSlant = 0.2;

// The first text of the drawings of this thread that the fonts had no glyphs for, made only when
// there is one and freed by TakeUndrawnText. A plain pointer: the MinGW-w64 runtime may release
// a thread's own storage before the destructors of its objects run as the thread ends, so that a
// thread_local string there freed garbage and corrupted the heap.
thread_local std::string* g_undrawn = nullptr;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kGridColour{0.80, 0.80, 0.80};
constexpr Rgb kCurveColour{0.05, 0.25, 0.70};
constexpr Rgb kRootColour{0.80, 0.10, 0.10};

void SetColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// The character that starts at `text[at]`, UTF-8 decoded; the text is valid UTF-8 throughout.
char32_t CharacterAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return char32_t(std::uint8_t(text[i])); };
    const char32_t lead = byte(at);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> more);
    for (int i = 1; i <= more && at + std::size_t(i) < text.size(); ++i)
        c = (c << 6) | (byte(at + std::size_t(i)) & 0x3F);
    return c;
}

// Blanks and the characters that are meant to draw nothing.
bool Blank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200F) || c == 0x202F ||
           c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

// Set the same way on every surface: unhinted outlines and metrics, so that 1 point of font size
// is one unit of the page in a PNG, an SVG and a PDF alike; grey edges, whatever the surface
// would prefer.
const cairo_font_options_t* FontOptions() {
    static cairo_font_options_t* const options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(made, CAIRO_ANTIALIAS_GRAY);
        return made;
    }();
    return options;
}

// A text shaped by HarfBuzz (kerning and ligatures as the font has them) and placed in points,
// its origin at the start of its baseline, ready for Cairo.
class TextSetter {
  public:
    // One piece of the text in one face and slant, with its glyphs and which characters each
    // group of glyphs stands for, so that a PDF reader gets the characters back.
    struct Run {
        std::string text;
        bool italic = false;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
    };

    struct Text {
        const WorksheetFace* face = nullptr;
        double size = 0;
        std::vector<Run> runs;
        std::string plain;  // the characters, without markup
        double width = 0;
        bool inked = true;  // every character but blanks has a glyph with ink
    };

    // `markup` is running text with <i>…</i> for italics and XML's escapes.
    Text Make(const std::string& markup, double size, bool italic = false, bool bold = false) {
        // The axes' numbers and names come again in every panel and in every copy: a short text
        // is shaped once in the process, as shaping gives the same glyphs every time (and not in
        // a thread_local map: see g_undrawn).
        constexpr std::size_t kShort = 16, kKept = 512;
        if (markup.size() > kShort) return Shaped(markup, size, italic, bold);
        static std::mutex mutex;
        static std::unordered_map<std::string, Text> shaped;
        std::string key = markup;
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key += char(italic ? 1 : 0);
        key += char(bold ? 1 : 0);
        {
            const std::lock_guard lock(mutex);
            if (const auto known = shaped.find(key); known != shaped.end()) return known->second;
        }
        Text text = Shaped(markup, size, italic, bold);
        const std::lock_guard lock(mutex);
        if (shaped.size() < kKept) shaped.emplace(std::move(key), text);
        return text;
    }

  private:
    Text Shaped(const std::string& markup, double size, bool italic, bool bold) {
        Text text;
        text.face = &WorksheetFontFace(bold);
        text.size = size;
        for (auto& [piece, slanted] : Pieces(markup)) {
            text.plain += piece;
            Run run{std::move(piece), italic || slanted, {}, {}};
            if (!Shape(text, run)) text.inked = false;
            text.runs.push_back(std::move(run));
        }
        return text;
    }

    // The markup's pieces of running text, each with whether it is in italics.
    static std::vector<std::pair<std::string, bool>> Pieces(const std::string& markup) {
        std::vector<std::pair<std::string, bool>> pieces(1, {"", false});
        const auto take = [&](bool italic) {
            if (pieces.back().first.empty())
                pieces.back().second = italic;
            else
                pieces.push_back({"", italic});
        };
        for (std::size_t i = 0; i < markup.size();) {
            static constexpr std::pair<std::string_view, std::string_view> kEscapes[] = {
                {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}};
            const std::string_view rest = std::string_view(markup).substr(i);
            if (rest.starts_with("<i>") || rest.starts_with("</i>")) {
                take(rest[1] == 'i');
                i += rest[1] == 'i' ? 3 : 4;
                continue;
            }
            bool escaped = false;
            for (const auto& [code, character] : kEscapes)
                if (rest.starts_with(code)) {
                    pieces.back().first += character;
                    i += code.size();
                    escaped = true;
                    break;
                }
            if (!escaped) pieces.back().first += markup[i++];
        }
        if (pieces.back().first.empty()) pieces.pop_back();
        return pieces;
    }

    // Shapes `run` onward from the text's width so far; whether each of its characters but
    // blanks got a glyph with ink.
    bool Shape(Text& text, Run& run) {
        const WorksheetFace& face = *text.face;
        if (!face.shaper) return run.text.empty();
        if (!buffer_) buffer_.reset(hb_buffer_create());
        hb_buffer_t* const buffer = buffer_.get();
        hb_buffer_reset(buffer);
        hb_buffer_add_utf8(buffer, run.text.data(), int(run.text.size()), 0, int(run.text.size()));
        // Not the machine's language: the same glyphs wherever the program runs.
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face.shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* const info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* const at = hb_buffer_get_glyph_positions(buffer, &count);
        const double scale = text.size / face.unitsPerEm;
        bool inked = true;
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t cluster = info[i].cluster;
            run.glyphs.push_back(
                {info[i].codepoint, text.width + at[i].x_offset * scale, -at[i].y_offset * scale});
            text.width += at[i].x_advance * scale;
            // The glyphs of one cluster follow each other (the text runs left to right).
            if (i == 0 || info[i - 1].cluster != cluster) {
                std::size_t end = run.text.size();
                for (unsigned j = i + 1; j < count; ++j)
                    if (info[j].cluster != cluster) {
                        end = info[j].cluster;
                        break;
                    }
                run.clusters.push_back({int(end - cluster), 0});
            }
            ++run.clusters.back().num_glyphs;
            if (!inked || Blank(CharacterAt(run.text, cluster))) continue;
            // No glyph (0 is the font's box for what it lacks), or one that draws nothing, as
            // a damaged file's.
            hb_glyph_extents_t ink{};
            inked = info[i].codepoint != 0 &&
                    hb_font_get_glyph_extents(face.shaper, info[i].codepoint, &ink) &&
                    ink.width != 0 && ink.height != 0;
        }
        return inked;
    }

    struct BufferFree {
        void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
    };
    std::unique_ptr<hb_buffer_t, BufferFree> buffer_;
};

// A box on the page, y downwards.
struct Box {
    double left, top, right, bottom;

    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool Inside(const Box& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};

struct Extent {
    double width, height, baseline;  // logical box; baseline from its top
};

// The logical box: the text's advance wide, the face's ascender to its descender high.
Extent Measure(const TextSetter::Text& text) {
    const WorksheetFace& face = *text.face;
    const double scale = text.size / face.unitsPerEm;
    return {text.width, (face.ascender - face.descender) * scale, face.ascender * scale};
}

class Painter {
  public:
    Painter(cairo_t* cr, std::vector<PlacedText>* texts) : cr_(cr), texts_(texts) {}

    TextSetter& Setter() { return setter_; }

    // Draws `text` with its logical box's top left at (x, y).
    void Show(const TextSetter::Text& text, double x, double y, double size, bool italic = false) {
        const Extent e = Measure(text);
        if (text.face->cairo) {
            cairo_save(cr_);
            cairo_translate(cr_, x, y + e.baseline);
            cairo_set_font_face(cr_, text.face->cairo);
            cairo_set_font_options(cr_, FontOptions());
            for (const TextSetter::Run& run : text.runs) {
                // The slant leans the letters, not the baseline: x grows with the height above it.
                cairo_matrix_t matrix;
                cairo_matrix_init(&matrix, text.size, 0, run.italic ? -kSlant * text.size : 0,
                                  text.size, 0, 0);
                cairo_set_font_matrix(cr_, &matrix);
                cairo_show_text_glyphs(cr_, run.text.data(), int(run.text.size()),
                                       run.glyphs.data(), int(run.glyphs.size()),
                                       run.clusters.data(), int(run.clusters.size()),
                                       cairo_text_cluster_flags_t(0));
            }
            cairo_restore(cr_);
        }
        if (!text.inked && (!g_undrawn || g_undrawn->empty())) {
            if (!g_undrawn) g_undrawn = new std::string;
            *g_undrawn = text.plain;
        }
        if (texts_) texts_->push_back({text.plain, x, y + e.baseline, size, italic});
    }

    // A number beside an axis, on white so that the grid does not run through it.
    void Number(const std::string& text, double x, double y, double anchorX, double anchorY) {
        auto layout = setter_.Make(text, kNumberSize);
        const Extent e = Measure(layout);
        const double left = x - anchorX * e.width, top = y - anchorY * e.height;
        if (cr_) {
            cairo_set_source_rgb(cr_, 1, 1, 1);
            cairo_rectangle(cr_, left - kKnockout, top, e.width + 2 * kKnockout, e.height);
            cairo_fill(cr_);
            cairo_set_source_rgb(cr_, 0, 0, 0);
            Show(layout, left, top, kNumberSize);
        }
        numbers_.push_back({left - kKnockout, top, left + e.width + kKnockout, top + e.height});
    }

    // A box that labels keep clear of, as of a number.
    void Reserve(const Box& box) { numbers_.push_back(box); }

    // The boxes of the numbers drawn so far.
    const std::vector<Box>& NumberBoxes() const { return numbers_; }

    // The caption's parts side by side on one baseline; its width, drawn only with `cr_`.
    double Caption(const std::vector<FormulaPart>& parts, double x, double baseline) {
        double width = 0;
        for (const FormulaPart& part : parts) {
            if (!part.IsFraction()) {
                auto layout = setter_.Make(part.text, kCaptionSize);
                const Extent e = Measure(layout);
                if (cr_) {
                    cairo_set_source_rgb(cr_, 0, 0, 0);
                    Show(layout, x + width, baseline - e.baseline, kCaptionSize);
                }
                width += e.width;
                continue;
            }
            const double size = kCaptionSize * kFractionScale;
            auto top = setter_.Make(part.numerator, size);
            auto bottom = setter_.Make(part.denominator, size);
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
    std::vector<Box> numbers_;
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

// Where the axes cross: at 0 where 0 is in the plane, else along its nearer border.
PlanePoint AxisCrossing(const PlaneBox& p) {
    return {std::clamp(0.0, p.left, p.right), std::clamp(0.0, p.bottom, p.top)};
}

Box PlotBox(const WorksheetPage& page) {
    return {page.X(page.plane.left), page.Y(page.plane.top), page.X(page.plane.right),
            page.Y(page.plane.bottom)};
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

// Every how many units the axes are numbered: the widest number decides it for both.
int NumberStep(Painter& painter, const WorksheetPage& page, Extent& widest) {
    const PlaneBox& p = page.plane;
    const int extreme = int(std::ceil(std::max({-p.left, p.right, -p.bottom, p.top})));
    widest = Measure(painter.Setter().Make(NumberText(-extreme), kNumberSize));
    return LabelStep(page.unit, std::max(widest.width, 1.6 * widest.height), 0.6 * widest.height);
}

void AxisNumbers(Painter& painter, cairo_t* cr, const WorksheetPage& page) {
    const PlaneBox& p = page.plane;
    Extent e{};
    const int step = NumberStep(painter, page, e);
    const PlanePoint cross = AxisCrossing(p);
    const double ox = page.X(cross.x), oy = page.Y(cross.y);
    // Every number whose unit is in the plane, the last ones too: the numbers stand beside
    // the axes, clear of the arrowheads, and the x axis has its name above it. An axis along a
    // border has its numbers outside the grid.
    if (cr) cairo_set_line_width(cr, kAxisWidth);
    for (int k = int(std::ceil(p.left / step)) * step; k <= p.right; k += step) {
        if (k == cross.x) continue;
        const double x = page.X(k);
        painter.Number(NumberText(k), x, oy + kLabelGap + kTick / 2, 0.5, 0);
        if (!cr) continue;
        cairo_move_to(cr, x, oy - kTick);
        cairo_line_to(cr, x, oy + kTick);
        cairo_stroke(cr);
    }
    for (int k = int(std::ceil(p.bottom / step)) * step; k <= p.top; k += step) {
        if (k == cross.y) continue;
        const double y = page.Y(k);
        painter.Number(NumberText(k), ox - kLabelGap - kTick / 2, y, 1, 0.5);
        if (!cr) continue;
        cairo_move_to(cr, ox - kTick, y);
        cairo_line_to(cr, ox + kTick, y);
        cairo_stroke(cr);
    }
    if (cross.x == 0 && cross.y == 0) painter.Number("0", ox - kLabelGap, oy + kLabelGap, 1, 0);
}

void Axes(Painter& painter, cairo_t* cr, const WorksheetPage& page) {
    const PlaneBox& p = page.plane;
    const PlanePoint cross = AxisCrossing(p);
    const double ox = page.X(cross.x), oy = page.Y(cross.y);
    const double right = page.X(p.right) + kArrowLength, top = page.Y(p.top) - kArrowLength;
    if (cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, kAxisWidth);
        cairo_move_to(cr, page.X(p.left), oy);
        cairo_line_to(cr, right - kArrowLength / 2, oy);
        cairo_move_to(cr, ox, page.Y(p.bottom));
        cairo_line_to(cr, ox, top + kArrowLength / 2);
        cairo_stroke(cr);
        Arrowhead(cr, right, oy, 1, 0);
        Arrowhead(cr, ox, top, 0, -1);
    }

    auto x = painter.Setter().Make("x", kNameSize, true);
    const Extent ex = Measure(x);
    const double xLeft = right - ex.width, xTop = oy - kArrowHalfWidth - 1 - ex.height;
    if (cr) painter.Show(x, xLeft, xTop, kNameSize, true);
    painter.Reserve({xLeft, xTop, xLeft + ex.width, xTop + ex.height});
    auto y = painter.Setter().Make("y", kNameSize, true);
    const Extent ey = Measure(y);
    const double yLeft = ox + kArrowHalfWidth + 2.5, yTop = top - ey.baseline * 0.25;
    if (cr) painter.Show(y, yLeft, yTop, kNameSize, true);
    painter.Reserve({yLeft, yTop, yLeft + ey.width, yTop + ey.height});
}

// The line styles that keep the figures of one exercise apart, in colour and in grey-scale
// print alike: solid, dashed, dotted, dash-dotted.
struct LineStyle {
    Rgb colour;
    std::vector<double> dashes;  // on and off lengths in points; empty: solid
};
const LineStyle& StyleOf(std::size_t figure) {
    static const LineStyle kStyles[] = {{kCurveColour, {}},
                                        {{0.05, 0.50, 0.15}, {6, 3.5}},
                                        {{0.80, 0.40, 0.00}, {0.01, 3}},
                                        {{0.50, 0.10, 0.60}, {7, 2.5, 0.01, 2.5}}};
    return kStyles[figure % std::size(kStyles)];
}

void Stroke(cairo_t* cr, const LineStyle& style) {
    SetColour(cr, style.colour);
    cairo_set_line_width(cr, kCurveWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_dash(cr, style.dashes.data(), int(style.dashes.size()), 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Figure(cairo_t* cr, const WorksheetPage& page, const WorksheetFigure& figure,
            const LineStyle& style) {
    // The curve may run past the box by its own width; the clip ends it at the edges.
    const PlaneBox box = page.plane.Grown(kCurveWidth / page.unit);
    const auto at = [&](PlanePoint q) { return std::pair{page.X(q.x), page.Y(q.y)}; };
    switch (figure.drawing) {
        case FigureDrawing::Ellipse: {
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
            break;
        }
        case FigureDrawing::Curve: {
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
            break;
        }
    }
    Stroke(cr, style);
}

// The figure as short straight pieces on the page, for labels to keep clear of.
std::vector<std::vector<std::pair<double, double>>> Polylines(const WorksheetPage& page,
                                                              const WorksheetFigure& figure) {
    std::vector<std::vector<std::pair<double, double>>> lines(1);
    const PlaneBox box = page.plane.Grown(1 / page.unit);
    const auto add = [&](double x, double y) {
        if (x < box.left || x > box.right || y < box.bottom || y > box.top) {
            if (!lines.back().empty()) lines.emplace_back();
            return;
        }
        lines.back().push_back({page.X(x), page.Y(y)});
    };
    switch (figure.drawing) {
        case FigureDrawing::Ellipse: {
            constexpr int kSteps = 720;
            for (int i = 0; i <= kSteps; ++i) {
                const double t = 2 * std::numbers::pi * i / kSteps;
                add(figure.rx * std::cos(t), figure.ry * std::sin(t));
            }
            break;
        }
        case FigureDrawing::Curve: {
            // Half a point apart on the x axis; steep parts are pieces of their own slope anyway.
            const double step = 0.5 / page.unit;
            for (double x = box.left; x <= box.right + step / 2; x += step)
                add(x, (figure.a * x + figure.b) * x + figure.c);
            break;
        }
    }
    return lines;
}

// Whether the segment from (x0, y0) to (x1, y1) passes through `b` (Liang-Barsky).
bool SegmentMeets(double x0, double y0, double x1, double y1, const Box& b) {
    // Most pieces lie wholly to one side of the box: said at once (touching it counts as
    // meeting it, as below).
    if (std::max(x0, x1) < b.left || std::min(x0, x1) > b.right || std::max(y0, y1) < b.top ||
        std::min(y0, y1) > b.bottom)
        return false;
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - b.left, b.right - x0, y0 - b.top, b.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The points of the exercise inside its plot, in order.
std::vector<MarkedPoint> ShownPoints(const WorksheetPage& page, const WorksheetExercise& exercise) {
    const Box plot = PlotBox(page);
    std::vector<MarkedPoint> shown;
    for (const MarkedPoint& point : exercise.points) {
        const double x = page.X(point.at.x), y = page.Y(point.at.y);
        if (x < plot.left || x > plot.right || y < plot.top || y > plot.bottom) continue;
        shown.push_back(point);
    }
    return shown;
}

// A shown point's label as its text is set: a root's variable in italics, as in the caption,
// its index with it (one face for the word, which a text reader then reads as one); a point's
// name stays upright.
std::string LabelMarkup(const MarkedPoint& point) {
    const std::size_t name = point.label.find(' ');
    return point.label.starts_with("x") && name != std::string::npos
               ? "<i>" + EscapedXml(point.label.substr(0, name)) + "</i>" +
                     EscapedXml(point.label.substr(name))
               : EscapedXml(point.label);
}

// Where the labels of the shown points stand, given the boxes of the axes' numbers and names.
MarkLabels PlanLabels(TextSetter& setter, const std::vector<Box>& numbers,
                      const WorksheetPage& page, const WorksheetExercise& exercise) {
    const Box plot = PlotBox(page);
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (const WorksheetFigure& figure : exercise.figures)
        for (auto& line : Polylines(page, figure)) lines.push_back(std::move(line));
    const PlanePoint cross = AxisCrossing(page.plane);
    // The axes with their arrowheads.
    lines.push_back({{plot.left, page.Y(cross.y)}, {plot.right + kArrowLength, page.Y(cross.y)}});
    lines.push_back({{page.X(cross.x), plot.top - kArrowLength}, {page.X(cross.x), plot.bottom}});
    // A label may stand in the margins around the grid, below the caption.
    const Box room{1, page.plotTop - kMarginTop / 2, page.width - 1, page.height - 1};
    std::vector<Box> taken = numbers;
    const std::vector<MarkedPoint> shown = ShownPoints(page, exercise);
    for (const MarkedPoint& point : shown) {
        const double x = page.X(point.at.x), y = page.Y(point.at.y);
        taken.push_back({x - kRootRadius, y - kRootRadius, x + kRootRadius, y + kRootRadius});
    }
    MarkLabels labels;
    for (const MarkedPoint& point : shown) {
        const double x = page.X(point.at.x), y = page.Y(point.at.y);
        auto layout = setter.Make(LabelMarkup(point), kLabelSize);
        const Extent e = Measure(layout);
        const double w = e.width + 2 * kKnockout, h = e.height;
        // The place that crosses least, then the nearest, on a grid of 2 points around the
        // point within `reach`; its number of crossings, or -1 when none is inside the plane.
        const auto place = [&](double reach, Box& best) {
            // Only the pieces near the point can cross a label beside it.
            const Box near{x - reach - w, y - reach - h, x + reach + w, y + reach + h};
            std::vector<std::array<double, 4>> segments;
            for (const auto& line : lines)
                for (std::size_t i = 1; i < line.size(); ++i)
                    if (SegmentMeets(line[i - 1].first, line[i - 1].second, line[i].first,
                                     line[i].second, near))
                        segments.push_back(
                            {line[i - 1].first, line[i - 1].second, line[i].first, line[i].second});
            // The short pieces of the curves in the order of their left ends, so that a place
            // looks only at those that reach across its width; the long ones (the axes, steep
            // pieces) it looks at all.
            constexpr double kShort = 4;
            std::vector<std::array<double, 4>> wide, narrow;
            for (const auto& seg : segments)
                (std::fabs(seg[2] - seg[0]) <= kShort ? narrow : wide).push_back(seg);
            const auto leftEnd = [](const std::array<double, 4>& seg) {
                return std::min(seg[0], seg[2]);
            };
            std::sort(narrow.begin(), narrow.end(),
                      [&](const auto& a, const auto& b) { return leftEnd(a) < leftEnd(b); });
            std::vector<double> leftEnds;
            for (const auto& seg : narrow) leftEnds.push_back(leftEnd(seg));
            std::vector<Box> nearby;
            for (const Box& other : taken)
                if (other.Overlaps(near)) nearby.push_back(other);
            double bestScore = -1;
            int fewest = -1;
            for (double left = x - w - reach; left <= x + reach; left += 2)
                for (double top = y - h - reach; top <= y + reach; top += 2) {
                    const Box box{left, top, left + w, top + h};
                    const double dx = std::max({box.left - x, 0.0, x - box.right});
                    const double dy = std::max({box.top - y, 0.0, y - box.bottom});
                    // The distance is at least the larger of the two: a place already too far
                    // off, or no nearer than the best, is left without it.
                    const double least = std::max(dx, dy);
                    if (least > reach || (bestScore >= 0 && least >= bestScore)) continue;
                    const double distance = std::hypot(dx, dy);
                    // Clear of the point's own dot, and on the exercise's page.
                    if (distance < kRootRadius + 1 || distance > reach || !box.Inside(room))
                        continue;
                    // A place no better than the best so far is left as soon as that is
                    // certain: its crossings are counted only while it may still be better.
                    if (bestScore >= 0 && distance >= bestScore) continue;
                    const Box clear{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
                    int crossings = 0;
                    const auto worse = [&] {
                        return bestScore >= 0 && crossings * 1000.0 + distance >= bestScore;
                    };
                    for (const Box& other : nearby) crossings += clear.Overlaps(other) ? 1 : 0;
                    if (worse()) continue;
                    const auto count = [&](const std::array<double, 4>& seg) {
                        if (!SegmentMeets(seg[0], seg[1], seg[2], seg[3], clear)) return false;
                        ++crossings;
                        return worse();
                    };
                    bool done = false;
                    for (const auto& seg : wide)
                        if ((done = count(seg))) break;
                    // A short piece left of clear.left - kShort (a point more, for rounding)
                    // ends before it.
                    for (std::size_t i =
                             std::size_t(std::lower_bound(leftEnds.begin(), leftEnds.end(),
                                                          clear.left - kShort - 1) -
                                         leftEnds.begin());
                         !done && i < narrow.size() && leftEnds[i] <= clear.right; ++i)
                        done = count(narrow[i]);
                    const double score = crossings * 1000.0 + distance;
                    if (bestScore < 0 || score < bestScore) {
                        bestScore = score;
                        best = box;
                        fewest = crossings;
                    }
                }
            return fewest;
        };
        Box best{};
        int fewest = place(kLabelReach, best);
        // Where the figures crowd the point, a clear place farther off, joined to the point
        // by a leader line.
        bool leader = false;
        if (fewest > 0) {
            Box farther{};
            if (place(kLeaderReach, farther) == 0) {
                best = farther;
                fewest = 0;
                leader = true;
            }
        }
        labels.push_back({best.left, best.top, best.right, best.bottom, w, h, fewest >= 0, leader});
        if (fewest >= 0) taken.push_back(best);
    }
    return labels;
}

// The boxes that labels keep clear of: the axes' names and numbers, as drawn.
std::vector<Box> AxisBoxes(const WorksheetPage& page) {
    Painter measure(nullptr, nullptr);
    Axes(measure, nullptr, page);
    AxisNumbers(measure, nullptr, page);
    return measure.NumberBoxes();
}

// The marked points as dots, and their labels where they cross no curve, no axis, no axis
// number and no other label or dot: the first such place of those around the point, nearest
// first; failing that, the place that crosses least. `ahead` is where PlaceMarkLabels put
// them, when it did.
void Marks(Painter& painter, cairo_t* cr, const WorksheetPage& page,
           const WorksheetExercise& exercise, const MarkLabels* ahead) {
    const std::vector<MarkedPoint> shown = ShownPoints(page, exercise);
    SetColour(cr, kRootColour);
    for (const MarkedPoint& point : shown) {
        cairo_arc(cr, page.X(point.at.x), page.Y(point.at.y), kRootRadius, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    const MarkLabels labels =
        ahead ? *ahead : PlanLabels(painter.Setter(), painter.NumberBoxes(), page, exercise);
    for (std::size_t i = 0; i < shown.size() && i < labels.size(); ++i) {
        const MarkLabel& label = labels[i];
        const double x = page.X(shown[i].at.x), y = page.Y(shown[i].at.y);
        if (label.leader) {
            const double lx = std::clamp(x, label.left, label.right);
            const double ly = std::clamp(y, label.top, label.bottom);
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
            cairo_set_line_width(cr, kLeaderWidth);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, lx, ly);
            cairo_stroke(cr);
        }
        if (!label.placed) continue;  // no place inside the plane at all
        auto layout = painter.Setter().Make(LabelMarkup(shown[i]), kLabelSize);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, label.left, label.top, label.width, label.height);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        painter.Show(layout, label.left + kKnockout, label.top, kLabelSize);
    }
}

double SampleWidth(const WorksheetExercise& exercise) {
    return exercise.figures.size() > 1 ? kSampleLength + kSampleGap : 0;
}

double CaptionLineWidth(Painter& painter, const WorksheetFigure& figure) {
    return painter.Caption(figure.caption, 0, 0);
}

}  // namespace

std::string CheckWorksheetFonts() {
    // The upright face is read now, as every worksheet needs it; the bold one, only for a
    // sheet's numbers and title, is read when first set, here only opened.
    const WorksheetFace& face = WorksheetFontFace(false);
    std::string file = face.file, error = face.error;
    if (error.empty()) {
        // Once found, the bold file is not opened again for every line of a batch.
        static std::atomic<bool> boldFound{false};
        if (boldFound) return {};
        const std::filesystem::path bold = WorksheetFontFile(true);
        if (std::ifstream(bold, std::ios::binary).good()) {
            boldFound = true;
            return {};
        }
        file = std::string(reinterpret_cast<const char*>(bold.u8string().c_str()));
        error = "cannot be read";
    }
#ifdef _WIN32
    const char* const from = "it belongs in the fonts folder beside the program";
#else
    const char* const from = "Debian package fonts-dejavu-core";
#endif
    return "the worksheet font " + file + " " + error + " (" + from + ")";
}

std::string TakeUndrawnText() {
    const std::unique_ptr<std::string> taken(std::exchange(g_undrawn, nullptr));
    return taken ? *taken : std::string();
}

double CaptionWidth(const WorksheetExercise& exercise) {
    Painter measure(nullptr, nullptr);
    double width = 0;
    for (const WorksheetFigure& figure : exercise.figures)
        width = std::max(width, CaptionLineWidth(measure, figure));
    return width + SampleWidth(exercise);
}

int AxisNumberStep(const WorksheetPage& page) {
    Painter measure(nullptr, nullptr);
    Extent widest{};
    return NumberStep(measure, page, widest);
}

double NumberWidth(const std::string& number) {
    return number.empty() ? 0 : SheetTextWidth(number, kExerciseNumberSize, true);
}

MarkLabels PlaceMarkLabels(const WorksheetPage& page, const WorksheetExercise& exercise) {
    TextSetter setter;
    return PlanLabels(setter, AxisBoxes(page), page, exercise);
}

void DrawExercise(cairo_t* cr, const WorksheetPage& page, const WorksheetExercise& exercise,
                  DrawForm form, std::vector<PlacedText>* texts, const MarkLabels* labels) {
    Painter painter(cr, texts);
    const Box plot = PlotBox(page);
    const auto clip = [&] {
        cairo_save(cr);
        cairo_rectangle(cr, plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top);
        cairo_clip(cr);
    };
    clip();
    Grid(cr, page);
    if (form.solution)
        for (std::size_t i = 0; i < exercise.figures.size(); ++i)
            Figure(cr, page, exercise.figures[i], StyleOf(i));
    cairo_restore(cr);

    Axes(painter, cr, page);

    // The numbers over the curves, on white: a curve never strikes through one.
    AxisNumbers(painter, cr, page);
    // Unclipped: a point on the border keeps its whole dot; the labels stay inside anyway.
    if (form.solution) Marks(painter, cr, page, exercise, labels);

    // The captions centred over the page, one line a figure, each after a sample of its line
    // when there are several; the first baseline low enough for a fraction's numerator.
    const double sample = SampleWidth(exercise);
    Painter measure(nullptr, nullptr);
    double widest = 0;
    for (const WorksheetFigure& figure : exercise.figures)
        widest = std::max(widest, CaptionLineWidth(measure, figure));
    const double left = (page.width - widest - sample) / 2;
    for (std::size_t i = 0; i < exercise.figures.size(); ++i) {
        const double baseline = kCaptionBand * 0.62 + double(i) * kCaptionLine;
        const double width = CaptionLineWidth(measure, exercise.figures[i]);
        if (sample > 0 && form.solution) {
            const double axis = baseline - 0.3 * kCaptionSize;
            cairo_move_to(cr, left, axis);
            cairo_line_to(cr, left + kSampleLength, axis);
            Stroke(cr, StyleOf(i));
        }
        painter.Caption(exercise.figures[i].caption, left + sample + (widest - width) / 2,
                        baseline);
    }
    if (!exercise.number.empty())
        DrawSheetText(cr, exercise.number, 0, kCaptionBand * 0.62, kExerciseNumberSize, true,
                      texts);
}

void DrawWorksheet(cairo_t* cr, const WorksheetPage& page, const WorksheetExercise& exercise,
                   DrawForm form, std::vector<PlacedText>* texts) {
    if (form.background) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    DrawExercise(cr, page, exercise, form, texts);
}

void DrawSheetText(cairo_t* cr, const std::string& text, double x, double baseline, double size,
                   bool bold, std::vector<PlacedText>* texts) {
    Painter painter(cr, texts);
    auto layout = painter.Setter().Make(EscapedXml(text), size, false, bold);
    const Extent e = Measure(layout);
    cairo_set_source_rgb(cr, 0, 0, 0);
    painter.Show(layout, x, baseline - e.baseline, size);
}

double SheetTextWidth(const std::string& text, double size, bool bold) {
    TextSetter setter;
    return Measure(setter.Make(EscapedXml(text), size, false, bold)).width;
}

}  // namespace kurvix
