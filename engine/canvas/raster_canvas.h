#pragma once
// A canvas over a 32-bit pixel buffer (0xFFRRGGBB, row-major, no padding, so it can be shown as
// an RGB32 image as it stands). Every operation is clipped to the buffer and to an optional clip
// rectangle before it is rasterised, so a line or an ellipse that reaches far off the buffer
// costs only the pixels it lights.

#include <cstdint>
#include <vector>

#include "engine/canvas/bevel_outline.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/deferred_fill.h"
#include "engine/canvas/uninitialised_allocator.h"

namespace kurvix {

struct PixelSurface;

class RasterCanvas final : public Canvas, public BevelSurface {
  public:
    // Starts filled with clBtnFace (written when first needed, so a canvas that is painted over
    // before it is read never has it written); a negative size counts as 0.
    RasterCanvas(int width, int height);

    // Keeps the pixels that still fit, fills new ones with `fill`, resets the clip.
    void Resize(int width, int height, Color fill = clBtnFace);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Reading the pixels first writes out whatever drawing is still waiting (see DeferredFill);
    // take the pointer again after drawing.
    std::uint32_t* Pixels() {
        SettleAll();
        return pixels_.data();
    }
    const std::uint32_t* Pixels() const {
        SettleAll();
        return pixels_.data();
    }
    std::uint32_t Pixel(int x, int y) const {
        SettleAll();
        return pixels_[std::size_t(y) * width_ + x];
    }

    // Confines drawing to Left..Right-1 x Top..Bottom-1 (and the buffer), as for a partial repaint.
    void SetClip(const Rect& clip);
    void ResetClip();

    // The frame control's lowered outline on the rim of `frame` (BevelOutline), clipped like
    // everything else.
    void DrawLoweredBevel(const Rect& frame) override;

    // Pixels written since construction (for tests of the clipping and the benchmarks).
    std::uint64_t PixelCount() const { return pixelCount_; }

    void SetBrushColor(Color color) override { brush_ = color; }
    void FillRect(const Rect& rect) override;
    void SetPenColor(Color color) override { pen_ = color; }
    void MoveTo(Coord x, Coord y) override;
    void LineTo(Coord x, Coord y) override;
    void Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
             Coord y4) override;

  private:
    // Fills `rect` within the clip with an opaque pixel value, at once.
    void Fill(const Rect& rect, std::uint32_t pixel);
    // A vertical LineTo while a fill waits: the pixels on its waiting rows wait with it.
    void DrawVertical(Coord x, Coord fromY, Coord toY);
    // A horizontal LineTo while a fill waits: on a waiting row it waits with it.
    void DrawHorizontal(Coord y, Coord fromX, Coord toX);
    // Writes out the waiting rows among first..last before something draws on them.
    void SettleRows(Coord first, Coord last);
    void SettleAll() const {
        if (deferred_.Pending()) deferred_.SettleAll(pixels_.data(), width_);
    }
    PixelSurface Surface();

    int width_;
    int height_;
    using Pixels32 = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;
    // The buffer is completed lazily, also from const readers.
    mutable Pixels32 pixels_;
    mutable DeferredFill deferred_;
    Rect clip_;  // always within the buffer
    Color brush_ = clBtnFace;
    Color pen_ = clBlack;
    Coord penX_ = 0;
    Coord penY_ = 0;
    std::uint64_t pixelCount_ = 0;
};

}  // namespace kurvix
