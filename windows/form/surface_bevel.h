#pragma once
// A frame control on a retained paint surface: bounds in the client area, with a lowered
// one-pixel outline on its rim that every repaint of the window paints after the paint handler
// (PaintMainWindow). Changing its bounds repaints the area it covered and the one it covers.

#include <QRect>

class TPaintSurface;

class TSurfaceBevel {
  public:
    TSurfaceBevel(TPaintSurface& surface, QRect bounds);

    int Left() const { return bounds_.left(); }
    int Top() const { return bounds_.top(); }
    int Width() const { return bounds_.width(); }
    int Height() const { return bounds_.height(); }
    void SetWidth(int value) { SetBounds(QRect(Left(), Top(), value, Height())); }
    void SetHeight(int value) { SetBounds(QRect(Left(), Top(), Width(), value)); }
    QRect BoundsRect() const { return bounds_; }

  private:
    void SetBounds(QRect bounds);

    TPaintSurface& surface_;
    QRect bounds_;
};
