#include "windows/form/paint_surface.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "windows/form/guarded.h"

TPaintSurface::TPaintSurface(int width, int height, std::function<void()> paint)
    : canvas_(width, height), paint_(std::move(paint)) {
    // Every pixel comes from the canvas: nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TPaintSurface::Invalidate(const QRegion& area) {
    const QRegion inside = area & rect();
    if (inside.isEmpty()) return;
    pending_ += inside;
    update(inside);
}

void TPaintSurface::paintEvent(QPaintEvent* event) {
    RunRepaint();
    const QImage image(reinterpret_cast<const uchar*>(canvas_.Pixels()), canvas_.Width(),
                       canvas_.Height(), canvas_.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    for (const QRect& part : event->region()) painter.drawImage(part.topLeft(), image, part);
}

void TPaintSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The first resize usually confirms the size the canvas was made with.
    if (width() != canvas_.Width() || height() != canvas_.Height())
        canvas_.Resize(width(), height());
}

void TPaintSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window that comes onto the screen paints all of its client area.
    InvalidateAll();
}

void TPaintSurface::RunRepaint() {
    const QRegion area = pending_ & rect();
    // The area counts as painted even when the paint handler fails; a later repaint retries.
    pending_ = QRegion();
    if (area.isEmpty()) return;
    kurvix::RunGuarded(
        [&] {
            for (const QRect& part : area) {
                canvas_.SetClip({part.left(), part.top(), part.right() + 1, part.bottom() + 1});
                paint_();
            }
        },
        kurvix::ReportFailureAfterPaint);
    canvas_.ResetClip();
}
