#pragma once
// What the plot engine remembers between events: which figure the plot frame shows and the
// coefficient store of the last curve drawn with fresh input.

#include <cstdint>
#include <string>

#include "engine/arithmetic/real48.h"
#include "engine/canvas/canvas.h"

namespace kurvix {

enum FigureKind : std::int32_t {
    fkNone = 0,
    fkParabola = 1,
    fkFracParabola = 2,
    fkLine = 3,
    fkFracLine = 4,
    fkEllipse = 5,
};

inline constexpr std::int32_t PixelsPerUnit = 40;

struct PlotState {
    Real48 CoefA, CoefB, CoefC;  // after scaling: the negated pixel-space coefficients
    Real48 DenA, DenB, DenC;
    Real48 Root1, Root2;
    std::string RootText;
    std::int32_t SampleX = 0;
    std::int32_t SampleY = 0;
};

// The bounds of the plot frame, in the main window's client coordinates.
struct FrameBounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    // Truncating division, as the centre is defined.
    Coord CX() const { return Coord{Left} + Width / 2; }
    Coord CY() const { return Coord{Top} + Height / 2; }
};

}  // namespace kurvix
