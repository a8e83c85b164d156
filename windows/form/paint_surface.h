#pragma once
// A retained drawing surface as a window's client area. Its pixels live in a raster canvas of its
// own and stay until something draws over them. The canvas has one pixel per device pixel, whatever
// the screen's density or scale factor: drawing on it is in device pixels and is shown 1:1. A
// repaint runs the window's paint handler only for the region that needs it (the first showing, a
// resize, an area uncovered by one of the program's own windows), clipped to that region; drawing
// outside a repaint goes straight onto the canvas and is only shown. Every paint of the widget
// copies the canvas, pixel for pixel.

#include <QRegion>
#include <QWidget>
#include <functional>

#include "engine/canvas/raster_canvas.h"

class TPaintSurface : public QWidget {
  public:
    // `paint` draws the client area onto the canvas; it runs once per rectangle of the region
    // being repainted, with the canvas clipped to that rectangle.
    // The canvas starts at the given size; it follows the surface's size from then on.
    TPaintSurface(int width, int height, std::function<void()> paint);

    // The area (canvas coordinates: device pixels) needs a repaint; it runs with the next paint.
    void Invalidate(const QRegion& area);
    void InvalidateAll() { Invalidate(DeviceRect()); }
    // The same for an area in the widget's own coordinates.
    void InvalidateWidgetArea(const QRegion& area) { Invalidate(ToDevice(area)); }
    // The client area in device pixels.
    QSize DeviceSize() const;
    QRect DeviceRect() const { return {QPoint(0, 0), DeviceSize()}; }
    // Shows what was drawn onto the canvas outside a repaint.
    void ShowDrawing() { update(); }
    // What the next paint will repaint.
    const QRegion& PendingRepaint() const { return pending_; }

    kurvix::RasterCanvas& Canvas() { return canvas_; }
    const kurvix::RasterCanvas& Canvas() const { return canvas_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void RunRepaint();
    // The device pixels that an area of the widget covers, and the widget area that covers an
    // area of device pixels; partly covered pixels count.
    QRegion ToDevice(const QRegion& area) const;
    QRegion ToWidget(const QRegion& deviceArea) const;

    kurvix::RasterCanvas canvas_;
    std::function<void()> paint_;
    QRegion pending_;
};
