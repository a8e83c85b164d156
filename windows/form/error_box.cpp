#include "windows/form/error_box.h"

#include <QMessageBox>
#include <QWindow>

namespace kurvix {

QRect ShowErrorBox(const QString& caption, const QString& text, QWindow* owner) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    if (owner) {
        box.winId();
        box.windowHandle()->setTransientParent(owner);
    }
    // Application-modal: no other window of the program takes input while it is open.
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return box.frameGeometry();
}

}  // namespace kurvix
