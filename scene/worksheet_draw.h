#pragma once
// The one drawing routine of a worksheet, onto any Cairo surface: a PNG, an SVG or a PDF page
// get the same calls, in points.

#include <cairo.h>

#include <string>
#include <vector>

#include "scene/worksheet_figure.h"
#include "scene/worksheet_page.h"

namespace kurvix {

// A text as drawn: its characters, where its baseline starts and its size, in points.
struct PlacedText {
    std::string text;
    double x = 0, baseline = 0, size = 0;
    bool italic = false;
};

// The first text drawn on this thread since the last call that the fonts had no glyphs for
// (shown as boxes), or empty; and forgets it.
std::string TakeUndrawnText();

// How wide the figure's caption is set, in points.
double CaptionWidth(const WorksheetFigure& figure);

// Draws the worksheet onto `cr`, whose user space is the page in points; every text drawn is
// added to `texts` when given.
void DrawWorksheet(cairo_t* cr, const WorksheetPage& page, const WorksheetFigure& figure,
                   std::vector<PlacedText>* texts = nullptr);

}  // namespace kurvix
