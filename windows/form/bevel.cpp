/*
 * Draws only the outline of a box, computed from the widget's current size at each paint, so a
 * resized frame needs no other update.
 */
#include "windows/form/bevel.h"

#include <QPainter>

#include "engine/canvas/bevel_outline.h"
#include "windows/form/system_colors.h"

TBevel::TBevel(QWidget* parent, const QString& name, QRect bounds, TBevelStyle style)
    : QWidget(parent), style_(style) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(bounds);
    // Goes below the siblings that exist now; those created later stack above it anyway.
    lower();
}

void TBevel::paintEvent(QPaintEvent*) {
    const auto style =
        style_ == TBevelStyle::bsRaised ? kurvix::BevelStyle::Raised : kurvix::BevelStyle::Lowered;
    QPainter painter(this);
    for (const kurvix::BevelRun& run : kurvix::BevelOutline({0, 0, width(), height()}, style)) {
        const kurvix::Rect& r = run.rect;
        // Right and Bottom are exclusive, so a run from 0 to 10 is 10 pixels wide.
        painter.fillRect(
            QRect(int(r.Left), int(r.Top), int(r.Right - r.Left), int(r.Bottom - r.Top)),
            kurvix::ToQColor(run.color));
    }
}
