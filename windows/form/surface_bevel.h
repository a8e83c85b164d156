#pragma once
// A frame control that draws onto a retained paint surface: bounds in the client area and a
// lowered one-pixel box outline on its rim, painted after the window's paint handler within the
// region being repainted. Changing its bounds repaints the area it covered and the one it covers.

#include <QRect>

#include "engine/canvas/raster_canvas.h"

class TPaintSurface;

class TSurfaceBevel {
  public:
    TSurfaceBevel(TPaintSurface& surface, QRect bounds);

    int Left() const { return bounds_.left(); }
    int Top() const { return bounds_.top(); }
    int Width() const { return bounds_.width(); }
    int Height() const { return bounds_.height(); }
    void SetLeft(int value) { SetBounds(QRect(value, Top(), Width(), Height())); }
    void SetTop(int value) { SetBounds(QRect(Left(), value, Width(), Height())); }
    void SetWidth(int value) { SetBounds(QRect(Left(), Top(), value, Height())); }
    void SetHeight(int value) { SetBounds(QRect(Left(), Top(), Width(), value)); }
    QRect BoundsRect() const { return bounds_; }

    void Paint(kurvix::RasterCanvas& canvas) const;

  private:
    void SetBounds(QRect bounds);

    TPaintSurface& surface_;
    QRect bounds_;
};
