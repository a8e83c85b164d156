#include "windows/form/label.h"

#include <QPalette>
#include <QShowEvent>

#include "windows/form/system_colors.h"

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
               QPoint position, kurvix::Color color)
    : QLabel(parent) {
    setObjectName(name);
    // The format first: changing it sets the text anew.
    setTextFormat(Qt::PlainText);
    setText(caption);
    setFont(font);
    kurvix::SetPaletteColor(*this, QPalette::WindowText, color);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    move(position);
    // Edit boxes and buttons lie above the labels where they overlap.
    lower();
}

void TLabel::showEvent(QShowEvent* event) {
    // Sized to its caption when its window shows, before the window is painted: measuring the
    // caption loads the label's font, which the program's start-up need not wait for. (Widgets
    // are polished right after the start-up, before the first paint, so not on polishing.)
    adjustSize();
    QLabel::showEvent(event);
}
