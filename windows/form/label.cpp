#include "windows/form/label.h"

#include <QPalette>

#include "windows/form/system_colors.h"

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
               QPoint position, kurvix::Color color)
    : QLabel(caption, parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, kurvix::ToQColor(color));
    setPalette(colours);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    move(position);
    adjustSize();
    // Edit boxes and buttons lie above the labels where they overlap.
    lower();
}
