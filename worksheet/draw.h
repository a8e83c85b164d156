#pragma once
// The one drawing routine of a worksheet exercise, onto any Cairo surface: a PNG, an SVG or a
// PDF page, a worksheet of its own or a panel of a sheet, get the same calls, in points.

#include <cairo.h>

#include <string>
#include <vector>

#include "worksheet/figure.h"
#include "worksheet/marks.h"
#include "worksheet/page.h"

namespace kurvix {

// A text as drawn: its characters, where its baseline starts and its size, in points.
struct PlacedText {
    std::string text;
    double x = 0, baseline = 0, size = 0;
    bool italic = false;
};

// One exercise: its figures in one coordinate system, the points marked on them, and its
// number on a sheet ("1", "a)"; empty on a worksheet of its own).
struct WorksheetExercise {
    std::vector<WorksheetFigure> figures;
    std::vector<MarkedPoint> points;
    std::string number;
};

// The first text drawn on this thread since the last call that the fonts had no glyphs for
// (shown as boxes, or left out by a damaged font), or empty; and forgets it.
std::string TakeUndrawnText();

// What a drawing leaves out: the solution (figures, marks and their labels) in the student's
// copy, and the white page for a picture to be laid over another.
struct DrawForm {
    bool solution = true;
    bool background = true;
};

// Empty when the fonts a worksheet is set in are there; otherwise which one is missing.
std::string CheckWorksheetFonts();

// How wide the exercise's caption is set, its widest line, in points; and its number.
double CaptionWidth(const WorksheetExercise& exercise);
double NumberWidth(const std::string& number);

// Every how many units the axes of `page` are numbered: 1, or 2, 5, 10 … where the numbers
// would crowd at its unit.
int AxisNumberStep(const WorksheetPage& page);

// Where the labels of the exercise's marked points (those inside its plot, in order) stand on
// `page`, a box each, found once for every copy and file that draws them: the search for a
// place is the larger part of drawing a solution.
struct MarkLabel {
    double left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
    bool placed = false;  // a place inside the plane was found
    bool leader = false;  // joined to its point by a line
};
using MarkLabels = std::vector<MarkLabel>;
MarkLabels PlaceMarkLabels(const WorksheetPage& page, const WorksheetExercise& exercise);

// Draws the exercise onto `cr` with `page` as its user space, in points; every text drawn is
// added to `texts` when given. The labels stand where `labels` says, when it is given (what
// PlaceMarkLabels found for the same page and exercise), else where they are found now.
void DrawExercise(cairo_t* cr, const WorksheetPage& page, const WorksheetExercise& exercise,
                  DrawForm form, std::vector<PlacedText>* texts = nullptr,
                  const MarkLabels* labels = nullptr);

// A worksheet of its own: the page's background and the exercise.
void DrawWorksheet(cairo_t* cr, const WorksheetPage& page, const WorksheetExercise& exercise,
                   DrawForm form, std::vector<PlacedText>* texts = nullptr);

// A line of running text of a sheet (a title, the name line), its baseline starting at (x,
// baseline); and its width.
void DrawSheetText(cairo_t* cr, const std::string& text, double x, double baseline, double size,
                   bool bold, std::vector<PlacedText>* texts = nullptr);
double SheetTextWidth(const std::string& text, double size, bool bold);

}  // namespace kurvix
