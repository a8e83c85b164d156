#include "worksheet/marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scene/render_options.h"

namespace kurvix {
namespace {

using Wide = long double;

constexpr const char* kMinus = "\u2212";
constexpr const char* kAbout = "\u2248";

// y = a·x² + b·x + c of a curve.
Wide At(const WorksheetFigure& f, Wide x) {
    return (Wide(f.a) * x + Wide(f.b)) * x + Wide(f.c);
}

// The real solutions of a·x² + b·x + c = 0 (a, b or both may be 0), ascending; a double one
// once. A discriminant within rounding of 0 is a tangent.
std::vector<Wide> Solve(Wide a, Wide b, Wide c) {
    const Wide scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0) return {};
    const Wide eps = 1e-15L;
    if (std::fabs(a) <= eps * scale) {
        if (std::fabs(b) <= eps * scale) return {};
        return {-c / b};
    }
    const Wide d = b * b - 4 * a * c;
    const Wide size = b * b + std::fabs(4 * a * c);
    if (std::fabs(d) <= 1e-12L * size) return {-b / (2 * a)};
    if (d < 0) return {};
    // The root of the larger magnitude first, then the other from their product: no
    // cancellation.
    const Wide q = -(b + std::copysign(std::sqrt(d), b)) / 2;
    std::vector<Wide> roots{q / a, c / q};
    std::sort(roots.begin(), roots.end());
    return roots;
}

// Where a curve meets an ellipse: the zeros of x²/rx² + y(x)²/ry² − 1 on [−rx, rx], found
// where the sign changes and, for a touching curve, at the minima that reach 0.
std::vector<PlanePoint> CurveAndEllipse(const WorksheetFigure& curve,
                                        const WorksheetFigure& ellipse) {
    const Wide rx = ellipse.rx, ry = ellipse.ry;
    if (rx == 0 || ry == 0) return {};
    const auto g = [&](Wide x) {
        const Wide y = At(curve, x);
        return x * x / (rx * rx) + y * y / (ry * ry) - 1;
    };
    constexpr int kSteps = 4096;
    std::vector<Wide> xs;
    const auto bisect = [&](Wide lo, Wide hi) {
        Wide glo = g(lo);
        for (int i = 0; i < 200 && hi - lo > 0; ++i) {
            const Wide mid = (lo + hi) / 2;
            if (mid == lo || mid == hi) break;
            const Wide gm = g(mid);
            if ((gm < 0) == (glo < 0)) {
                lo = mid;
                glo = gm;
            } else {
                hi = mid;
            }
        }
        return (lo + hi) / 2;
    };
    const Wide step = 2 * rx / kSteps;
    Wide previous = g(-rx);
    if (previous == 0) xs.push_back(-rx);
    for (int i = 1; i <= kSteps; ++i) {
        const Wide x0 = -rx + (i - 1) * step, x1 = i == kSteps ? rx : -rx + i * step;
        const Wide value = g(x1);
        if (value == 0) {
            xs.push_back(x1);
        } else if (previous != 0 && (value < 0) != (previous < 0)) {
            xs.push_back(bisect(x0, x1));
        } else if (i >= 2 && value > 0 && previous > 0) {
            // A minimum between x0 − step and x1 that may touch 0: golden-section search.
            const Wide before = g(x0 - step);
            if (previous <= before && previous <= value) {
                Wide lo = x0 - step, hi = x1;
                for (int k = 0; k < 200; ++k) {
                    const Wide m1 = lo + (hi - lo) * 0.381966L, m2 = hi - (hi - lo) * 0.381966L;
                    if (g(m1) < g(m2))
                        hi = m2;
                    else
                        lo = m1;
                }
                const Wide x = (lo + hi) / 2;
                if (std::fabs(g(x)) < 1e-12L) xs.push_back(x);
            }
        }
        previous = value;
    }
    std::vector<PlanePoint> points;
    for (const Wide x : xs) {
        const PlanePoint p{double(x), double(At(curve, x))};
        if (!points.empty() && std::fabs(points.back().x - p.x) < 1e-9 * rx &&
            std::fabs(points.back().y - p.y) < 1e-9 * std::max<Wide>(ry, 1))
            continue;
        points.push_back(p);
    }
    return points;
}

// Two ellipses about the origin meet where x² and y² solve two linear equations.
std::vector<PlanePoint> TwoEllipses(const WorksheetFigure& e, const WorksheetFigure& f) {
    const Wide a1 = 1 / (Wide(e.rx) * e.rx), b1 = 1 / (Wide(e.ry) * e.ry);
    const Wide a2 = 1 / (Wide(f.rx) * f.rx), b2 = 1 / (Wide(f.ry) * f.ry);
    const Wide det = a1 * b2 - a2 * b1;
    if (e.rx == 0 || e.ry == 0 || f.rx == 0 || f.ry == 0 || det == 0) return {};
    const Wide xx = (b2 - b1) / det, yy = (a1 - a2) / det;
    if (xx < 0 || yy < 0) return {};
    const double x = double(std::sqrt(xx)), y = double(std::sqrt(yy));
    std::vector<PlanePoint> points{{x, y}, {-x, y}, {-x, -y}, {x, -y}};
    // On an axis the four are two.
    points.erase(std::unique(points.begin(), points.end(),
                             [](PlanePoint p, PlanePoint q) { return p.x == q.x && p.y == q.y; }),
                 points.end());
    if (points.size() > 1 && points.front().x == points.back().x &&
        points.front().y == points.back().y)
        points.pop_back();
    return points;
}

std::string Subscript(int n) {
    static const char* const kDigits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string text;
    for (char c : std::to_string(n)) text += kDigits[c - '0'];
    return text;
}

// "S(1 | −4)", "P₁ ≈ (1.41 | 2.83)" where either is rounded.
std::string PointLabel(const std::string& name, PlanePoint p, int decimals) {
    const SchoolNumber x = FormatSchoolNumber(p.x, decimals), y = FormatSchoolNumber(p.y, decimals);
    const std::string pair = "(" + x.text + " | " + y.text + ")";
    return x.rounded || y.rounded ? name + " " + kAbout + " " + pair : name + pair;
}

// "x₁ = −1", "x ≈ 1.41"
std::string RootLabel(const std::string& name, double x, int decimals) {
    const SchoolNumber n = FormatSchoolNumber(x, decimals);
    return name + (n.rounded ? std::string(" ") + kAbout + " " : " = ") + n.text;
}

}  // namespace

SchoolNumber FormatSchoolNumber(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    const double shown = std::strtod(text.c_str(), nullptr);
    // The values come from the program's arithmetic: a root of exactly 3 may arrive as
    // 2.9999999999998, which is 3, not about 3.
    const bool rounded =
        std::fabs(shown - std::fabs(value)) > 1e-9 * std::max(1.0, std::fabs(value));
    const bool negative = value < 0 && text != "0";
    return {negative ? kMinus + text : text, rounded};
}

std::vector<PlanePoint> Intersections(const WorksheetFigure& first, const WorksheetFigure& second) {
    if (first.ellipse && second.ellipse) return TwoEllipses(first, second);
    if (first.ellipse) return CurveAndEllipse(second, first);
    if (second.ellipse) return CurveAndEllipse(first, second);
    std::vector<PlanePoint> points;
    for (const Wide x :
         Solve(Wide(first.a) - second.a, Wide(first.b) - second.b, Wide(first.c) - second.c))
        points.push_back({double(x), double(At(first, x))});
    return points;
}

std::vector<MarkedPoint> MarkPoints(const std::vector<WorksheetFigure>& figures, unsigned marks,
                                    int decimals, std::vector<std::string>& notes) {
    std::vector<MarkedPoint> points;
    const bool several = figures.size() > 1;
    int roots = 0;
    // With several figures a point's name says which figure it belongs to.
    const auto of = [&](std::size_t i) { return several ? Subscript(int(i + 1)) : std::string(); };
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const WorksheetFigure& f = figures[i];
        if (marks & kMarkRoots) {
            // A parabola's roots are the root report's; the program reports none for a line
            // or an ellipse, and neither does the worksheet by default. With several
            // parabolas the roots are numbered on: x₁, x₂, then x₃, x₄.
            const std::size_t count = f.roots.size();
            for (std::size_t r = 0; r < count; ++r) {
                const std::string name =
                    count > 1 || several ? "x" + Subscript(++roots) : std::string("x");
                points.push_back({{f.roots[r], 0}, RootLabel(name, f.roots[r], decimals)});
            }
        }
        if (marks & kMarkVertex) {
            if (f.ellipse || f.line || f.a == 0) {
                notes.push_back("--mark vertex: " + CaptionText(f) + " is " +
                                (f.ellipse ? "an ellipse" : "a line") + " and has no vertex");
            } else {
                const Wide x = -Wide(f.b) / (2 * Wide(f.a));
                points.push_back(
                    {{double(x), double(At(f, x))},
                     PointLabel("S" + of(i), {double(x), double(At(f, x))}, decimals)});
            }
        }
        if (marks & kMarkIntercept) {
            if (f.ellipse) {
                for (const double y : {f.ry, -f.ry})
                    points.push_back({{0, y}, PointLabel("", {0, y}, decimals)});
            } else {
                points.push_back({{0, f.c}, PointLabel("", {0, f.c}, decimals)});
            }
        }
    }
    if (marks & kMarkIntersections) {
        if (!several) notes.push_back("--mark intersections: the exercise has only one figure");
        int n = 0;
        for (std::size_t i = 0; i < figures.size(); ++i)
            for (std::size_t j = i + 1; j < figures.size(); ++j) {
                const auto meet = Intersections(figures[i], figures[j]);
                if (meet.empty())
                    notes.push_back("--mark intersections: " + CaptionText(figures[i]) + " and " +
                                    CaptionText(figures[j]) + " do not meet");
                for (const PlanePoint p : meet)
                    points.push_back({p, PointLabel("P" + Subscript(++n), p, decimals)});
            }
    }
    return points;
}

}  // namespace kurvix
