/*
 * Turns drawing calls into text lines appended to calls_, so the list keeps their order. Colours
 * go through NameOf and coordinates through Numbers; nothing is clipped, merged or checked on the
 * way.
 */
#include "engine/canvas/recording_canvas.h"

#include <cstdio>

namespace kurvix {
namespace {

// A colour the program has no name for is written as its hexadecimal RGB value.
std::string NameOf(Color color) {
    const std::string_view name = ColorName(color);
    if (!name.empty()) return std::string(name);
    char text[16];
    // Six digits is a minimum width: 255 becomes 0x0000FF, while a full 32-bit value takes ten
    // characters and still fits.
    std::snprintf(text, sizeof text, "0x%06X", unsigned(color));
    return text;
}

std::string Numbers(std::initializer_list<Coord> values) {
    std::string text;
    for (const Coord value : values) {
        // The space precedes each value, so callers pass the bare verb: "MoveTo" with {196, 0}
        // gives "MoveTo 196 0".
        text += ' ';
        text += std::to_string(value);
    }
    return text;
}

}  // namespace

void RecordingCanvas::SetBrushColor(Color color) {
    calls_.push_back("Brush " + NameOf(color));
}

void RecordingCanvas::FillRect(const Rect& rect) {
    calls_.push_back("FillRect" + Numbers({rect.Left, rect.Top, rect.Right, rect.Bottom}));
}

void RecordingCanvas::SetPenColor(Color color) {
    calls_.push_back("Pen " + NameOf(color));
}

void RecordingCanvas::MoveTo(Coord x, Coord y) {
    calls_.push_back("MoveTo" + Numbers({x, y}));
}

void RecordingCanvas::LineTo(Coord x, Coord y) {
    calls_.push_back("LineTo" + Numbers({x, y}));
}

void RecordingCanvas::Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                          Coord y4) {
    calls_.push_back("Arc" + Numbers({x1, y1, x2, y2, x3, y3, x4, y4}));
}

}  // namespace kurvix
