#include "windows/form/paint_surface.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "windows/form/guarded.h"

TPaintSurface::TPaintSurface(int width, int height, std::function<void()> paint)
    : canvas_(width, height), paint_(std::move(paint)) {
    // Every pixel comes from the canvas: nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TPaintSurface::Invalidate(const QRegion& area) {
    const QRegion inside = area & DeviceRect();
    if (inside.isEmpty()) return;
    pending_ += inside;
    update(ToWidget(inside));
}

QSize TPaintSurface::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return {int(std::lround(width() * ratio)), int(std::lround(height() * ratio))};
}

namespace {

// Each rectangle of `area` mapped by `scale`, grown to whole pixels: partly covered ones count.
template <typename Scale>
QRegion ScaledOut(const QRegion& area, Scale scale) {
    QRegion scaled;
    for (const QRect& r : area) {
        const int left = int(std::floor(scale(r.x())));
        const int top = int(std::floor(scale(r.y())));
        const int right = int(std::ceil(scale(r.x() + r.width())));
        const int bottom = int(std::ceil(scale(r.y() + r.height())));
        scaled += QRect(left, top, right - left, bottom - top);
    }
    return scaled;
}

}  // namespace

QRegion TPaintSurface::ToDevice(const QRegion& area) const {
    const qreal ratio = devicePixelRatioF();
    return ScaledOut(area, [ratio](int v) { return v * ratio; });
}

QRegion TPaintSurface::ToWidget(const QRegion& deviceArea) const {
    const qreal ratio = devicePixelRatioF();
    return ScaledOut(deviceArea, [ratio](int v) { return v / ratio; });
}

void TPaintSurface::paintEvent(QPaintEvent* event) {
    RunRepaint();
    const qreal ratio = devicePixelRatioF();
    QImage image(reinterpret_cast<const uchar*>(canvas_.Pixels()), canvas_.Width(),
                 canvas_.Height(), canvas_.Width() * 4, QImage::Format_RGB32);
    // One canvas pixel on one device pixel: the painter's scaling and the image's cancel out.
    image.setDevicePixelRatio(ratio);
    QPainter painter(this);
    const QRect canvasRect(0, 0, canvas_.Width(), canvas_.Height());
    for (const QRect& part : ToDevice(event->region())) {
        const QRect source = part & canvasRect;
        if (source.isEmpty()) continue;
        const QRectF target(source.x() / ratio, source.y() / ratio, source.width() / ratio,
                            source.height() / ratio);
        painter.drawImage(target, image, QRectF(source));
    }
}

void TPaintSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The first resize usually confirms the size the canvas was made with.
    const QSize device = DeviceSize();
    if (device.width() != canvas_.Width() || device.height() != canvas_.Height())
        canvas_.Resize(device.width(), device.height());
}

void TPaintSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window that comes onto the screen paints all of its client area.
    InvalidateAll();
}

void TPaintSurface::RunRepaint() {
    const QRegion area = pending_ & DeviceRect();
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
