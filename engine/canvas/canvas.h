#pragma once
// The drawing surface the plot engine draws on: a pen and a brush colour, a current position,
// and four operations. Coordinates are 64-bit so that a far-away vertex never wraps round to
// the visible side; points outside the surface are simply not shown.

#include <cstdint>
#include <string_view>

namespace kurvix {

using Coord = std::int64_t;

// 0x00RRGGBB.
enum class Color : std::uint32_t {
    clBlack = 0x000000,
    clGray = 0x808080,
    clRed = 0xFF0000,
    clWindow = 0xFFFFFF,
    clBtnFace = 0xF0F0F0,
    clBtnShadow = 0xA0A0A0,
    clBtnHighlight = 0xFFFFFF,
};

using enum Color;

// The name of an engine colour as the program calls it ("clGray").
std::string_view ColorName(Color color);

struct Rect {
    Coord Left = 0;
    Coord Top = 0;
    Coord Right = 0;
    Coord Bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Brush.Color: the colour of the next FillRect.
    virtual void SetBrushColor(Color color) = 0;
    // Fills Left..Right-1 x Top..Bottom-1 with the brush colour.
    virtual void FillRect(const Rect& rect) = 0;
    // Pen.Color: the colour of the following lines and arcs (solid, 1 pixel).
    virtual void SetPenColor(Color color) = 0;
    virtual void MoveTo(Coord x, Coord y) = 0;
    // Draws from the current position to (x, y) without the end pixel; (x, y) becomes current.
    virtual void LineTo(Coord x, Coord y) = 0;
    // Outlines the ellipse inscribed in the box (x1, y1)-(x2, y2), corners in either order,
    // counter-clockwise from the radial through (x3, y3) to the radial through (x4, y4); the
    // whole ellipse when the two points coincide.
    virtual void Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                     Coord y4) = 0;
};

// The six operations of Canvas as a class that implements them all declares them, written once
// here: `class X final : public Canvas { public: KURVIX_CANVAS_OVERRIDES; ... };`.
#define KURVIX_CANVAS_OVERRIDES                                                              \
    void SetBrushColor(Color color) override;                                                \
    void FillRect(const Rect& rect) override;                                                \
    void SetPenColor(Color color) override;                                                  \
    void MoveTo(Coord x, Coord y) override;                                                  \
    void LineTo(Coord x, Coord y) override;                                                  \
    void Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4, Coord y4) \
        override

}  // namespace kurvix
