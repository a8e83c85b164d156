#include "windows/form/edit.h"

#include <QFocusEvent>
#include <QPalette>

#include "windows/form/system_colors.h"

TEdit::TEdit(QWidget* parent, const QString& name, const QString& text) : QLineEdit(text, parent) {
    setObjectName(name);
    ApplyColor(kurvix::clWindow);
}

void TEdit::SetColor(kurvix::Color color) {
    // OnChange runs on every keystroke; a fresh palette each time would fill Qt's style caches.
    if (color != color_) ApplyColor(color);
}

void TEdit::ApplyColor(kurvix::Color color) {
    color_ = color;
    kurvix::SetPaletteColor(*this, QPalette::Base, color);
}

std::string TEdit::Text8() const {
    return text().toLatin1().toStdString();
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Entered by keyboard or by activation: the whole text is selected, ready to be replaced.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}
