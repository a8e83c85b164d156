/*
 * Turns canvas calls into a list of coloured groups that Document writes out as one SVG path each.
 * Fills, bevel runs and arc pixels become whole-pixel rectangles at once, while LineTo only
 * collects points, which Flush later turns into a rectangle or a stroke. Drawing anything else,
 * moving the pen, changing its colour or asking for the document therefore flushes first, so that
 * pending lines are recorded with the right pen and before what follows. Fills and bevel runs go
 * through Cover, which cuts earlier areas away before adding its own; lines and arcs remove
 * nothing.
 */
#include "scene/svg_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/canvas/arc_sweep.h"
#include "engine/canvas/ellipse_outline.h"
#include "engine/canvas/rect_overlap.h"

namespace kurvix {
namespace {

// `area` less `hole`, as up to four rectangles appended to `out`.
void Subtract(const Rect& area, const Rect& hole, std::vector<Rect>& out) {
    const Rect overlap = Intersect(area, hole);
    if (IsEmpty(overlap)) {
        out.push_back(area);
        return;
    }
    // The strips above and below take the full width, those at the sides only the overlap's rows,
    // so no pixel is in two pieces. Area {0, 0, 10, 10} less {2, 3, 5, 6} gives {0, 0, 10, 3}, {0,
    // 6, 10, 10}, {0, 3, 2, 6} and {5, 3, 10, 6}.
    const Rect pieces[] = {{area.Left, area.Top, area.Right, overlap.Top},
                           {area.Left, overlap.Bottom, area.Right, area.Bottom},
                           {area.Left, overlap.Top, overlap.Left, overlap.Bottom},
                           {overlap.Right, overlap.Top, area.Right, overlap.Bottom}};
    for (const Rect& piece : pieces)
        if (!IsEmpty(piece)) out.push_back(piece);
}

// Locale-free: the point is always '.'; whole numbers print without one.
void AppendNumber(std::string& out, long double value) {
    char text[64];
    const double v = double(std::round(value * 100) / 100);
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
    // A number too long for the buffer is left out altogether.
    if (ec != std::errc()) return;
    std::string_view s(text, std::size_t(end - text));
    while (s.back() == '0') s.remove_suffix(1);
    // Two decimals are always printed, so the loop above stops at the point at the latest and
    // cannot eat zeros of the whole part: "10.00" becomes "10." and then "10".
    if (s.back() == '.') s.remove_suffix(1);
    // A small negative value such as -0.004 rounds to minus zero and would keep its sign.
    if (s == "-0") s = "0";
    out += s;
}

void AppendNumber(std::string& out, Coord value) {
    char text[24];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.append(text, std::size_t(end - text));
}

std::string ColourText(Color colour) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    // Six hex digits from the low 24 bits, highest first; anything above them is dropped. 0x0000FF
    // gives "#0000ff".
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(std::uint32_t(colour) >> shift) & 15];
    return text;
}

// Clips the segment (x0, y0)-(x1, y1) to `window` (left, top, right, bottom); false when none
// of it lies inside.
bool ClipSegment(long double window[4], long double& x0, long double& y0, long double& x1,
                 long double& y1) {
    const long double dx = x1 - x0, dy = y1 - y0;
    // The part inside is kept as a range t0 to t1 of the way from the first end to the second.
    // With the left edge at -2, a segment from x = -10 to x = 10 has p = -20 and q = -8 there, so
    // t0 becomes 0.4 and the start moves to -10 + 0.4 * 20 = -2.
    long double t0 = 0, t1 = 1;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x0 - window[0], window[2] - x0, y0 - window[1], window[3] - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is wholly on one side of it, and there is no crossing
        // to divide for.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        // A negative p means the line enters through this edge, a positive one that it leaves;
        // entering after it has left means nothing is inside.
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // The new start waits in sx and sy because the new end is still worked out from the old start.
    const long double sx = x0 + t0 * dx, sy = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = sx;
    y0 = sy;
    return true;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // Needs the clamped size set above; a frame without pixels gets no area at all.
    AddArea({0, 0, width_, height_}, clBtnFace);
}

SvgCanvas::Group& SvgCanvas::GroupFor(Kind kind, Color colour) {
    // Only the last group is considered, so a stroke never moves below something drawn before it.
    if (groups_.empty() || groups_.back().kind != kind || groups_.back().colour != colour)
        groups_.push_back({kind, colour, {}, {}});
    return groups_.back();
}

void SvgCanvas::AddArea(const Rect& rect, Color colour) {
    const Rect visible = Intersect(rect, {0, 0, width_, height_});
    if (IsEmpty(visible)) return;
    // An area may join an earlier path of its colour when nothing drawn since then overlaps it:
    // painted earlier, it would look the same.
    const auto overlaps = [&](const Rect& r) { return !IsEmpty(Intersect(r, visible)); };
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        // Tested before the overlap: within one opaque colour it makes no difference which
        // rectangle is painted first. Red, blue, then red again ends up in the first red group if
        // it misses the blue, and in a new group if it touches it.
        if (group->kind == Kind::Area && group->colour == colour) {
            group->areas.push_back(visible);
            return;
        }
        if (std::any_of(group->areas.begin(), group->areas.end(), overlaps)) break;
        // Strokes are compared by rectangles, not by their path, so one that merely passes nearby
        // can end the search too.
        if (std::any_of(group->strokes.begin(), group->strokes.end(), [&](const Stroke& s) {
                return std::any_of(s.showing.begin(), s.showing.end(), overlaps);
            }))
            break;
    }
    groups_.push_back({Kind::Area, colour, {visible}, {}});
}

void SvgCanvas::Cover(const Rect& rect, Color colour) {
    const Rect visible = Intersect(rect, {0, 0, width_, height_});
    if (IsEmpty(visible)) return;
    std::vector<Group> kept;
    for (Group& group : groups_) {
        if (group.kind == Kind::Area) {
            std::vector<Rect> rest;
            for (const Rect& area : group.areas) Subtract(area, visible, rest);
            group.areas = std::move(rest);
        } else {
            // A stroke goes once covers have hidden all of its bounds.
            for (Stroke& stroke : group.strokes) {
                std::vector<Rect> rest;
                for (const Rect& area : stroke.showing) Subtract(area, visible, rest);
                stroke.showing = std::move(rest);
            }
            std::erase_if(group.strokes, [](const Stroke& s) { return s.showing.empty(); });
        }
        // An emptied group has to go before the comparison below, or it would still separate its
        // neighbours: red, blue, red with the blue wholly covered becomes a single red group.
        if (group.areas.empty() && group.strokes.empty()) continue;
        // With what lay between them gone, neighbours of one colour and kind join.
        if (!kept.empty() && kept.back().kind == group.kind && kept.back().colour == group.colour) {
            Group& into = kept.back();
            into.areas.insert(into.areas.end(), group.areas.begin(), group.areas.end());
            for (Stroke& s : group.strokes) into.strokes.push_back(std::move(s));
        } else {
            kept.push_back(std::move(group));
        }
    }
    groups_ = std::move(kept);
    AddArea(visible, colour);
}

void SvgCanvas::SetBrushColor(Color color) {
    brush_ = color;
}

void SvgCanvas::FillRect(const Rect& rect) {
    // Lines still being collected were drawn before this fill, so they must be recorded before it
    // covers anything.
    Flush();
    Cover(rect, brush_);
}

void SvgCanvas::DrawLoweredBevel(const Rect& frame) {
    Flush();
    for (const BevelRun& run : BevelOutline(frame, BevelStyle::Lowered)) Cover(run.rect, run.color);
}

void SvgCanvas::SetPenColor(Color color) {
    // Setting the same colour again leaves the polyline whole; on a change, Flush has to run while
    // pen_ is still the colour the lines were drawn in.
    if (color == pen_) return;
    Flush();
    pen_ = color;
}

void SvgCanvas::MoveTo(Coord x, Coord y) {
    Flush();
    penAt_ = {x, y};
}

void SvgCanvas::LineTo(Coord x, Coord y) {
    // After any flush the next line starts anew from where the last one ended, so a colour change
    // in the middle of a curve leaves no gap.
    if (polyline_.empty()) polyline_.push_back(penAt_);
    polyline_.push_back({x, y});
    penAt_ = {x, y};
}

void SvgCanvas::Flush() {
    // LineTo adds the starting point together with the first end, so fewer than two points means
    // that no line is pending.
    if (polyline_.size() < 2) {
        polyline_.clear();
        return;
    }
    const Point a = polyline_[0], b = polyline_[1];
    if (polyline_.size() == 2 && (a.x == b.x || a.y == b.y)) {
        // One axis-parallel line: exactly its pixels, the end one left out.
        polyline_.clear();
        if (a.x == b.x && a.y == b.y) return;
        if (a.y == b.y) {
            // From (2, 5) to (6, 5) this is {2, 5, 6, 6}, columns 2 to 5; drawn the other way it
            // is {3, 5, 7, 6}, columns 3 to 6. The vertical case below does the same with rows.
            AddArea(a.x < b.x ? Rect{a.x, a.y, b.x, a.y + 1} : Rect{b.x + 1, a.y, a.x + 1, a.y + 1},
                    pen_);
        } else {
            AddArea(a.y < b.y ? Rect{a.x, a.y, a.x + 1, b.y} : Rect{a.x, b.y + 1, a.x + 1, a.y + 1},
                    pen_);
        }
        return;
    }

    // A polyline through the pixel centres, cut to what can show: segments far off the frame
    // would only bloat the file, and rasterisers lose precision on huge coordinates.
    long double window[4] = {-2, -2, width_ + 1.0L, height_ + 1.0L};
    // The window reaches past the frame on each side, so that the cut ends of the stroke fall
    // outside the picture.
    Stroke stroke;
    long double left = width_, top = height_, right = 0, bottom = 0;
    bool open = false;
    long double lastX = 0, lastY = 0;
    for (std::size_t i = 1; i < polyline_.size(); ++i) {
        long double x0 = polyline_[i - 1].x, y0 = polyline_[i - 1].y;
        long double x1 = polyline_[i].x, y1 = polyline_[i].y;
        if (!ClipSegment(window, x0, y0, x1, y1)) {
            open = false;
            continue;
        }
        // A new subpath starts where the previous segment was cut or skipped; otherwise the point
        // just continues the line. Points (2, 3), (4, 3) and (6, 5) inside the frame give "M2.5
        // 3.5L4.5 3.5 6.5 5.5", the added half being the pixel's centre.
        if (!open || x0 != lastX || y0 != lastY) {
            stroke.data += stroke.data.empty() ? "M" : " M";
            AppendNumber(stroke.data, x0 + 0.5L);
            stroke.data += ' ';
            AppendNumber(stroke.data, y0 + 0.5L);
            stroke.data += 'L';
        } else {
            stroke.data += ' ';
        }
        AppendNumber(stroke.data, x1 + 0.5L);
        stroke.data += ' ';
        AppendNumber(stroke.data, y1 + 0.5L);
        left = std::min({left, x0, x1});
        right = std::max({right, x0, x1});
        top = std::min({top, y0, y1});
        bottom = std::max({bottom, y0, y1});
        // True only if clipping left this end where it was, so that the next segment can carry on
        // from it.
        open = x1 == polyline_[i].x && y1 == polyline_[i].y;
        lastX = x1;
        lastY = y1;
    }
    polyline_.clear();
    if (stroke.data.empty()) return;
    // The pixels the stroke may touch: a pixel either side of the centres it runs through,
    // for its width and its anti-aliasing.
    const Rect bounds = Intersect({Coord(std::floor(left)) - 1, Coord(std::floor(top)) - 1,
                                   Coord(std::ceil(right)) + 2, Coord(std::ceil(bottom)) + 2},
                                  {0, 0, width_, height_});
    if (IsEmpty(bounds)) return;
    stroke.showing.push_back(bounds);
    GroupFor(Kind::Stroke, pen_).strokes.push_back(std::move(stroke));
}

void SvgCanvas::Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                    Coord y4) {
    Flush();
    // The exact outline pixels, as the raster canvas lights them, in runs along each row.
    const EllipseOutline outline(x1, y1, x2, y2);
    if (outline.Left() == outline.Right() || outline.Top() == outline.Bottom()) return;
    // The centre is passed as the sum of opposite edges, twice its value, which stays whole when
    // it lies between two pixels: edges 3 and 8 give 11 for 5.5.
    const ArcSweep sweep(outline.Left() + outline.Right(), outline.Top() + outline.Bottom(), x3, y3,
                         x4, y4);
    std::vector<std::pair<Coord, Coord>> pixels;  // (row, column)
    const auto light = [&](Coord x, Coord y) {
        if (x >= 0 && x < width_ && y >= 0 && y < height_ && sweep.Contains(x, y))
            pixels.push_back({y, x});
    };
    // Going by columns alone would leave gaps where the outline is steep, going by rows alone
    // where it is flat, so both are done. Each loop is held to the frame, which bounds the work
    // for a huge ellipse; the pixel found may still lie outside, hence the test in `light`.
    for (Coord x = std::max<Coord>(outline.Left(), 0);
         x <= std::min<Coord>(outline.Right(), width_ - 1); ++x) {
        const Coord inset = outline.RowInset(x);
        light(x, outline.Top() + inset);
        light(x, outline.Bottom() - inset);
    }
    for (Coord y = std::max<Coord>(outline.Top(), 0);
         y <= std::min<Coord>(outline.Bottom(), height_ - 1); ++y) {
        const Coord inset = outline.ColumnInset(y);
        light(outline.Left() + inset, y);
        light(outline.Right() - inset, y);
    }
    std::sort(pixels.begin(), pixels.end());
    // The two loops find many pixels twice, and a repeated column would break the runs below.
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    for (auto it = pixels.begin(); it != pixels.end();) {
        const Coord y = it->first, from = it->second;
        Coord to = from + 1;
        // Takes in pixels as long as they adjoin: columns 4, 5, 6 and 9 of row 2 become {4, 2, 7,
        // 3} and {9, 2, 10, 3}. This loop also advances the outer one.
        for (++it; it != pixels.end() && it->first == y && it->second == to; ++it) ++to;
        AddArea({from, y, to, y + 1}, pen_);
    }
}

std::string SvgCanvas::Document() {
    // A polyline still being collected is not in any group yet. Drawing may go on afterwards, in a
    // new stroke from the pen's position.
    Flush();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendNumber(out, Coord{width_});
    out += "\" height=\"";
    AppendNumber(out, Coord{height_});
    out += "\" viewBox=\"0 0 ";
    AppendNumber(out, Coord{width_});
    out += ' ';
    AppendNumber(out, Coord{height_});
    out += "\">\n";
    // SVG paints later elements over earlier ones, so the groups are written in list order.
    for (const Group& group : groups_) {
        if (group.kind == Kind::Area) {
            out += "<path fill=\"" + ColourText(group.colour) +
                   "\" shape-rendering=\"crispEdges\" d=\"";
            bool first = true;
            for (const Rect& r : group.areas) {
                if (!first) out += ' ';
                first = false;
                // Each rectangle runs right, down and back, {2, 3, 6, 4} as "M2 3h4v1h-4z". All
                // wind the same way, so where two overlap the default nonzero rule keeps them
                // filled.
                out += 'M';
                AppendNumber(out, r.Left);
                out += ' ';
                AppendNumber(out, r.Top);
                out += 'h';
                AppendNumber(out, r.Right - r.Left);
                out += 'v';
                AppendNumber(out, r.Bottom - r.Top);
                out += 'h';
                AppendNumber(out, r.Left - r.Right);
                out += 'z';
            }
        } else {
            out += "<path fill=\"none\" stroke=\"" + ColourText(group.colour) +
                   "\" stroke-width=\"1\" stroke-linejoin=\"round\" d=\"";
            bool first = true;
            for (const Stroke& s : group.strokes) {
                if (!first) out += ' ';
                first = false;
                out += s.data;
            }
        }
        out += "\"/>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace kurvix
