#include "tests/support/error_box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

namespace kurvix::test {

ErrorBoxAnswerer::ErrorBoxAnswerer() {
    QApplication::instance()->installEventFilter(this);
}

ErrorBoxAnswerer::~ErrorBoxAnswerer() {
    QApplication::instance()->removeEventFilter(this);
}

bool ErrorBoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
        // Queued on the box: it runs inside the box's own event loop, and not at all once the
        // box is gone.
        QMetaObject::invokeMethod(
            box,
            [this, box] {
                seen_.push_back({box->text(), box->windowTitle(), box->icon(),
                                 box->buttons().size(), box->windowModality(),
                                 QApplication::activeModalWidget() == box});
                if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                    ok->click();
                } else {
                    box->reject();
                }
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kurvix::test
