#include "engine/arithmetic/conversions.h"
#include "engine/plot/plot.h"

namespace kurvix {

void Plot::DrawEllipse() {
    // Every text counts with whatever the integer conversion makes of it: the check belongs
    // to "Draw", and a repaint draws what the fields hold now.
    // The window's two fields in table order: a, then b.
    const std::string a = fields_.Text(EntryWindow::Ellipse, 0);
    const std::string b = fields_.Text(EntryWindow::Ellipse, 1);
    DrawEllipseOf(a, b);
}

void Plot::DrawEllipseOf(std::string_view aText, std::string_view bText) {
    const Coord a = ValInteger(aText).Value;
    const Coord b = ValInteger(bText).Value;
    const Coord semiX = PixelsPerUnit * a;
    const Coord semiY = PixelsPerUnit * b;

    // Taken from the client origin; the box is centred one column right of the centre.
    const FrameBounds f = frame_.Bounds();
    const Coord halfW = f.Width / 2, halfH = f.Height / 2;
    constexpr Coord kRadial = 400;  // start and end point coincide: the whole outline
    canvas_.Arc(halfW - semiX + 1, halfH - semiY, halfW + semiX + 1, halfH + semiY, kRadial,
                kRadial, kRadial, kRadial);
}

}  // namespace kurvix
