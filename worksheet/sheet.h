#pragma once
// Sheets of exercises: pages of a4, a5 or letter paper with the exercises of a batch laid out
// at their true unit, in rows, inside the print margins, numbered in order, under an optional
// title and "Name / Date" line; what does not fit flows onto the next page. Nothing is scaled.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/render_options.h"
#include "worksheet/draw.h"

namespace kurvix {

// The print margin on every side, in points (15 mm).
inline constexpr double kSheetMargin = 15 * 72 / 25.4;
// Between two exercises, across and down, in points (6 mm).
inline constexpr double kSheetGap = 6 * 72 / 25.4;

struct SheetSettings {
    SheetPaper paper = SheetPaper::A4;
    bool landscape = false;
    std::optional<std::string> title;
    bool nameLine = false;
};

// The sheet in points, and the part of it that exercises are laid out in: inside the margins,
// below the title and the name line.
struct SheetArea {
    double width = 0, height = 0;                     // the paper
    double left = 0, top = 0, right = 0, bottom = 0;  // where exercises go
    double titleBaseline = 0, nameBaseline = 0;
};
SheetArea SheetAreaOf(const SheetSettings& settings);

// "a4", "a5", "letter"
std::string PaperName(SheetPaper paper);

// The exercise's number: 1, 2, … or a), b), … z), aa), …
std::string ExerciseNumber(std::size_t index, bool letters);

// Empty when the title fits across the sheet; otherwise why not.
std::string CheckTitle(const SheetSettings& settings);

// An exercise as it stands on a sheet: its drawing and its panel, at (0, 0) of the panel; and
// where its labels stand when that is found once for every file that draws them (what
// PlaceMarkLabels finds for the panel and the exercise, or null to find them while drawing).
struct SheetExercise {
    WorksheetExercise exercise;
    WorksheetPage panel;
    std::function<const MarkLabels*()> labels;
};

// Where a panel goes: which exercise, the top left corner on its page.
struct PanelPlace {
    std::size_t exercise = 0;
    double x = 0, y = 0;
};

// The pages of a sheet: the exercises in order, left to right in rows, each row as high as its
// highest panel and centred across; a panel that does not fit the row goes on the next row, a
// row that does not fit the page on the next page. Every panel must fit the area.
std::vector<std::vector<PanelPlace>> LayOutSheet(const SheetSettings& settings,
                                                 const std::vector<SheetExercise>& exercises);

// One page of the sheet.
void DrawSheetPage(cairo_t* cr, const SheetSettings& settings, const std::vector<PanelPlace>& page,
                   const std::vector<SheetExercise>& exercises, DrawForm form,
                   std::vector<PlacedText>* texts = nullptr);

}  // namespace kurvix
