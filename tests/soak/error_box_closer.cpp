/*
 * A zero-interval timer polls for an active modal message box, records its title and text, and
 * then dismisses it.
 */
#include "tests/soak/error_box_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

ErrorBoxCloser::ErrorBoxCloser() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ErrorBoxCloser::CloseOpenBox);
    timer_.start();
}

void ErrorBoxCloser::CloseOpenBox() {
    // Null also for other kinds of modal dialog, which stay open.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen_.append(box->windowTitle() + QLatin1Char('|') + box->text());
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}
