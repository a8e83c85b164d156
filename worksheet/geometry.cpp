#include "worksheet/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kurvix {
namespace {

constexpr double kPixelsPerUnit = 40;

// The real solutions of a·x² + b·x + c = 0, in the form that keeps its precision when one
// solution is far larger than the other; a line (a = 0) has at most one.
void Solve(double a, double b, double c, std::vector<double>& out) {
    if (a == 0) {
        if (b != 0) out.push_back(-c / b);
        return;
    }
    const double d = b * b - 4 * a * c;
    if (d < 0) return;
    const double q = -0.5 * (b + std::copysign(std::sqrt(d), b));
    if (q != 0) {
        out.push_back(q / a);
        out.push_back(c / q);
    } else {
        out.push_back(0);
    }
}

}  // namespace

PlaneBox FramePlane(int width, int height) {
    const int cx = width / 2, cy = height / 2;
    return {-cx / kPixelsPerUnit, (width - 1 - cx) / kPixelsPerUnit,
            -(height - 1 - cy) / kPixelsPerUnit, cy / kPixelsPerUnit};
}

std::vector<QuadraticPiece> CurvePieces(double a, double b, double c, const PlaneBox& box) {
    const auto f = [&](double x) { return (a * x + b) * x + c; };
    // The curve crosses the edges of the box only where it meets the lines y = bottom and
    // y = top; between two neighbouring crossings it is wholly inside or wholly outside.
    std::vector<double> cuts{box.left, box.right};
    Solve(a, b, c - box.bottom, cuts);
    Solve(a, b, c - box.top, cuts);
    std::sort(cuts.begin(), cuts.end());
    std::vector<QuadraticPiece> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double p = cuts[i], q = cuts[i + 1];
        if (p < box.left || q > box.right || !(q > p)) continue;
        const double mid = f((p + q) / 2);
        if (mid < box.bottom || mid > box.top) continue;
        // The control point is where the tangents at both ends meet.
        const double slope = 2 * a * p + b;
        QuadraticPiece piece{{p, f(p)}, {(p + q) / 2, f(p) + slope * (q - p) / 2}, {q, f(q)}};
        // Pieces that touch join into one where the curve runs along an edge of the box.
        if (!pieces.empty() && pieces.back().end.x == p) {
            const QuadraticPiece& last = pieces.back();
            const double from = last.start.x;
            const double s = 2 * a * from + b;
            pieces.back() = {
                {from, f(from)}, {(from + q) / 2, f(from) + s * (q - from) / 2}, {q, f(q)}};
            continue;
        }
        pieces.push_back(piece);
    }
    return pieces;
}

double ArcDeviation(double angle) {
    const double s = std::sin(angle / 4), c = std::cos(angle / 4);
    return 2 * std::pow(s, 6) / (27 * c * c);
}

std::vector<std::vector<CubicPiece>> EllipseRuns(double rx, double ry, const PlaneBox& box,
                                                 double scale, double tolerance) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    std::vector<std::vector<CubicPiece>> runs;
    if (rx == 0 || ry == 0) return runs;
    constexpr double kTurn = 2 * std::numbers::pi;
    // The ellipse is the circle stretched by rx and ry; the stretch moves no point farther from
    // the ellipse than max(rx, ry) times its distance from the circle, so an arc whose circular
    // deviation is at most tolerance / (scale · max(rx, ry)) stays within `tolerance` as drawn.
    const double allowed = tolerance / (scale * std::max(rx, ry));
    double angle = std::numbers::pi / 2;
    while (ArcDeviation(angle) > allowed) angle /= 2;

    // Where the outline crosses the edges of the box; between two neighbouring crossings it is
    // wholly inside or wholly outside.
    std::vector<double> cuts{0, kTurn};
    const auto addCrossings = [&](double edge, double radius, bool sine) {
        if (std::fabs(edge) > radius) return;
        const double t = sine ? std::asin(edge / radius) : std::acos(edge / radius);
        const double other = sine ? std::numbers::pi - t : kTurn - t;
        for (double u : {t, other}) cuts.push_back(std::fmod(u + kTurn, kTurn));
    };
    addCrossings(box.left, rx, false);
    addCrossings(box.right, rx, false);
    addCrossings(box.bottom, ry, true);
    addCrossings(box.top, ry, true);
    std::sort(cuts.begin(), cuts.end());

    const auto inside = [&](double t) {
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        return x >= box.left && x <= box.right && y >= box.bottom && y <= box.top;
    };
    const auto point = [&](double t) { return PlanePoint{rx * std::cos(t), ry * std::sin(t)}; };
    bool joined = false;  // whether the last interval was inside, so that the next one joins it
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts[i], t1 = cuts[i + 1];
        if (!(t1 > t0)) continue;
        if (!inside((t0 + t1) / 2)) {
            joined = false;
            continue;
        }
        if (!joined) runs.emplace_back();
        joined = true;
        const int count = std::max(1, int(std::ceil((t1 - t0) / angle)));
        const double step = (t1 - t0) / count;
        const double k = 4.0 / 3 * std::tan(step / 4);
        PlanePoint p3 = point(t0);
        for (int j = 0; j < count; ++j) {
            const double u0 = t0 + j * step, u1 = j + 1 == count ? t1 : t0 + (j + 1) * step;
            const PlanePoint p0 = p3;  // the pieces of a run meet exactly
            p3 = point(u1);
            // The tangents of the stretched circle: (−rx·sin t, ry·cos t).
            const PlanePoint p1{p0.x - k * rx * std::sin(u0), p0.y + k * ry * std::cos(u0)};
            const PlanePoint p2{p3.x + k * rx * std::sin(u1), p3.y - k * ry * std::cos(u1)};
            runs.back().push_back({p0, p1, p2, p3});
        }
    }
    // The arc through angle 0 was cut there: its two runs are one.
    if (runs.size() > 1 && inside(0) && joined) {
        runs.back().insert(runs.back().end(), runs.front().begin(), runs.front().end());
        runs.erase(runs.begin());
    }
    return runs;
}

int LabelStep(double unitLength, double labelLength, double gap) {
    for (int scale = 1;; scale *= 10) {
        for (int step : {1, 2, 5}) {
            if (step * scale * unitLength >= labelLength + gap || scale > 100000000)
                return step * scale;
        }
    }
}

}  // namespace kurvix
