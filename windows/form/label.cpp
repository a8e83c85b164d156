#include "windows/form/label.h"

#include <QEvent>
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
    // Edit boxes and buttons lie above the labels where they overlap.
    lower();
}

bool TLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    // Sized to its caption just before its window first shows: measuring the caption loads the
    // label's font, which the start-up of the program need not wait for.
    if (event->type() == QEvent::Polish) adjustSize();
    return handled;
}
