#include "windows/form/guarded.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <string>

#include "windows/form/application.h"

namespace kurvix {

void ReportFailure(const kurvix::Exception& failure) {
    if (Application) Application->HandleException(failure);
}

void ReportFailureAfterPaint(const kurvix::Exception& failure) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message = failure.Message()] { ReportFailure(kurvix::Exception(message)); },
        Qt::QueuedConnection);
}

}  // namespace kurvix
