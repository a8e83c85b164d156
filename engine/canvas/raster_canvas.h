#pragma once
// A canvas over a 32-bit pixel buffer (opaque 0xFFRRGGBB, row-major, no padding, so it can be
// shown as an ARGB32 image as it stands). Every operation is
// clipped to the buffer and to an optional clip rectangle before it is rasterised, so a line or
// an ellipse that reaches far off the buffer costs only the pixels it lights.

#include <cstdint>
#include <vector>

#include "canvas/canvas.h"

namespace kurvix {

class RasterCanvas final : public Canvas {
public:
    RasterCanvas(int width, int height);

    // Keeps the pixels that still fit, fills new ones with `fill`, resets the clip.
    void Resize(int width, int height, Color fill = clBtnFace);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t* Pixels() { return pixels_.data(); }
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    std::uint32_t Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    // Confines drawing to Left..Right-1 x Top..Bottom-1 (and the buffer), as for a partial repaint.
    void SetClip(const Rect& clip);
    void ResetClip();

    // The frame control's lowered one-pixel outline on the rim of `frame`: left column and top
    // row in clBtnShadow, right column and bottom row in clBtnHighlight; the top-right corner
    // takes the highlight, the bottom-left one the shadow. Clipped like everything else.
    void DrawLoweredBevel(const Rect& frame);

    // Pixels written since construction or the last ResetPixelCount (for tests of the clipping).
    std::uint64_t PixelCount() const { return pixelCount_; }
    void ResetPixelCount() { pixelCount_ = 0; }

    void SetBrushColor(Color color) override { brush_ = color; }
    void FillRect(const Rect& rect) override;
    void SetPenColor(Color color) override { pen_ = color; }
    void MoveTo(Coord x, Coord y) override;
    void LineTo(Coord x, Coord y) override;
    void Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
             Coord y4) override;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    Rect clip_;  // always within the buffer
    Color brush_ = clBtnFace;
    Color pen_ = clBlack;
    Coord penX_ = 0;
    Coord penY_ = 0;
    std::uint64_t pixelCount_ = 0;
};

}  // namespace kurvix
