/*
 * Lays exercises out on paper and draws the result one page at a time, in points with y downwards.
 * The title check, the layout and the drawing each work out the area afresh from the settings, so
 * all of them must be given the same settings. The layout refers to exercises by index, so drawing
 * needs the same list in the same order.
 */
#include "worksheet/sheet.h"

#include <algorithm>
#include <utility>

namespace kurvix {
namespace {

constexpr double kTitleSize = 16, kTitleBand = 30;
constexpr double kNameSize = 11, kNameBand = 26;
constexpr const char* kNameText = "Name: ______________________________    Date: ______________";

std::pair<double, double> PaperPoints(SheetPaper paper) {
    switch (paper) {
        case SheetPaper::A5:
            return {148 * 72 / 25.4, 210 * 72 / 25.4};
        case SheetPaper::Letter:
            return {8.5 * 72, 11 * 72};
        case SheetPaper::A4:
        // None is measured as A4.
        case SheetPaper::None:
            break;
    }
    return {210 * 72 / 25.4, 297 * 72 / 25.4};
}

}  // namespace

std::string PaperName(SheetPaper paper) {
    switch (paper) {
        case SheetPaper::A5:
            return "a5";
        case SheetPaper::Letter:
            return "letter";
        case SheetPaper::A4:
        case SheetPaper::None:
            break;
    }
    return "a4";
}

SheetArea SheetAreaOf(const SheetSettings& settings) {
    SheetArea area;
    auto [w, h] = PaperPoints(settings.paper);
    // Swapped before the margins are taken off, so the area is that of the turned sheet.
    if (settings.landscape) std::swap(w, h);
    area.width = w;
    area.height = h;
    area.left = kSheetMargin;
    area.right = w - kSheetMargin;
    area.bottom = h - kSheetMargin;
    double top = kSheetMargin;
    // Each band present pushes down what follows: with both, the name's baseline is 41 points
    // below the margin and the exercises start at 56. A title that is set but empty still takes
    // its band.
    if (settings.title) {
        area.titleBaseline = top + kTitleSize;
        top += kTitleBand;
    }
    if (settings.nameLine) {
        area.nameBaseline = top + kNameSize;
        top += kNameBand;
    }
    area.top = top;
    return area;
}

std::string ExerciseNumber(std::size_t index, bool letters) {
    if (!letters) return std::to_string(index + 1);
    std::string name;
    // There is no zero digit, hence n - 1 in both places: index 25 gives z and stops; index 27
    // starts at n = 28, gives b, then n = 1 puts a in front, so "ab)".
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), char('a' + (n - 1) % 26));
    return name + ")";
}

std::string CheckTitle(const SheetSettings& settings) {
    if (!settings.title) return {};
    const SheetArea area = SheetAreaOf(settings);
    // Measured with the same size and flag that DrawSheetPage passes, so the two calls must change
    // together.
    const double width = SheetTextWidth(*settings.title, kTitleSize, true);
    if (width <= area.right - area.left) return {};
    return "--title is " + std::to_string(int(width * 25.4 / 72)) + " mm long, more than the " +
           std::to_string(int((area.right - area.left) * 25.4 / 72)) + " mm across a page of " +
           PaperName(settings.paper) + "; shorten it";
}

std::vector<std::vector<PanelPlace>> LayOutSheet(const SheetSettings& settings,
                                                 const std::vector<SheetExercise>& exercises) {
    const SheetArea area = SheetAreaOf(settings);
    const double across = area.right - area.left;
    std::vector<std::vector<PanelPlace>> pages(1);
    std::vector<std::size_t> row;
    double y = area.top;
    double rowWidth = 0, rowHeight = 0;
    const auto flush = [&] {
        if (row.empty()) return;
        // The tolerance absorbs rounding in the sums. A page that is still empty takes the row
        // whatever its height, so no blank page is left before it.
        if (y + rowHeight > area.bottom + 1e-9 && !pages.back().empty()) {
            pages.emplace_back();
            y = area.top;
        }
        double x = area.left + (across - rowWidth) / 2;
        for (std::size_t i : row) {
            pages.back().push_back({i, x, y});
            x += exercises[i].panel.width + kSheetGap;
        }
        y += rowHeight + kSheetGap;
        row.clear();
        rowWidth = rowHeight = 0;
    };
    for (std::size_t i = 0; i < exercises.size(); ++i) {
        const WorksheetPage& panel = exercises[i].panel;
        const double wider = row.empty() ? panel.width : rowWidth + kSheetGap + panel.width;
        // On upright A4, 510.2 points across, two 240-point panels and the gap make 497 and share
        // a row; two of 250 make 517 and do not.
        if (!row.empty() && wider > across + 1e-9) flush();
        // Worked out again because flush may just have emptied the row.
        rowWidth = row.empty() ? panel.width : rowWidth + kSheetGap + panel.width;
        rowHeight = std::max(rowHeight, panel.height);
        row.push_back(i);
    }
    // The last row is still pending here. Without exercises this does nothing and one empty page
    // is returned.
    flush();
    return pages;
}

void DrawSheetPage(cairo_t* cr, const SheetSettings& settings, const std::vector<PanelPlace>& page,
                   const std::vector<SheetExercise>& exercises, DrawForm form,
                   std::vector<PlacedText>* texts) {
    const SheetArea area = SheetAreaOf(settings);
    if (form.background) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    if (settings.title)
        DrawSheetText(cr, *settings.title, area.left, area.titleBaseline, kTitleSize, true, texts);
    if (settings.nameLine)
        DrawSheetText(cr, kNameText, area.left, area.nameBaseline, kNameSize, false, texts);
    for (const PanelPlace& place : page) {
        cairo_save(cr);
        cairo_translate(cr, place.x, place.y);
        std::vector<PlacedText> drawn;
        const SheetExercise& exercise = exercises[place.exercise];
        DrawExercise(cr, exercise.panel, exercise.exercise, form, texts ? &drawn : nullptr,
                     exercise.labels ? exercise.labels() : nullptr);
        cairo_restore(cr);
        // The texts were collected in the panel's own coordinates, as the translation acts only on
        // the context, so they are moved to the page's here.
        if (texts)
            for (PlacedText& t : drawn) {
                t.x += place.x;
                t.baseline += place.y;
                texts->push_back(std::move(t));
            }
    }
}

}  // namespace kurvix
