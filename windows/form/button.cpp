/*
 * Extends the push button with a modal result and with Enter as a key that presses it.
 */
#include "windows/form/button.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setAutoDefault(false);
    setDefault(false);
    // Connected first, so it runs before the window's own click handler.
    connect(this, &QPushButton::clicked, this, [this] {
        // Read at click time, so a result set after construction counts; 0 means none.
        if (modalResult_ == 0) return;
        if (auto* form = dynamic_cast<TModalResultWindow*>(window()))
            form->SetModalResult(modalResult_);
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter carries the keypad modifier, so that one is masked out. Ctrl+Enter goes to the
    // base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
