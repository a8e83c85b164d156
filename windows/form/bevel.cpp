#include "windows/form/bevel.h"

#include <QPainter>

#include "windows/form/system_colors.h"

TBevel::TBevel(QWidget* parent, const QString& name, QRect bounds, TBevelStyle style)
    : QWidget(parent), style_(style) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(bounds);
    lower();
}

void TBevel::paintEvent(QPaintEvent*) {
    const bool raised = style_ == TBevelStyle::bsRaised;
    const QColor leftTop = kurvix::ToQColor(raised ? kurvix::clBtnHighlight : kurvix::clBtnShadow);
    const QColor rightBottom =
        kurvix::ToQColor(raised ? kurvix::clBtnShadow : kurvix::clBtnHighlight);
    const int right = width() - 1;
    const int bottom = height() - 1;
    QPainter painter(this);
    // Rows first, then columns: the top-right corner takes the right column's colour and the
    // bottom-left one the left column's.
    painter.fillRect(0, 0, width(), 1, leftTop);
    painter.fillRect(0, bottom, width(), 1, rightBottom);
    painter.fillRect(0, 0, 1, height(), leftTop);
    painter.fillRect(right, 0, 1, height(), rightBottom);
}
