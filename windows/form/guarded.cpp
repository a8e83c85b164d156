/*
 * Hands failures to one replaceable reporter, either at once or later from the event loop.
 */
#include "windows/form/guarded.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <string>

namespace kurvix {
namespace {

FailureReporter& Reporter() {
    static FailureReporter reporter;
    return reporter;
}

}  // namespace

FailureReporter SetFailureReporter(FailureReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

void ReportFailure(const Exception& failure) {
    // Without a reporter the failure is dropped.
    if (Reporter()) Reporter()(failure);
}

void ReportFailureAfterPaint(const Exception& failure) {
    // The message is copied because `failure` may be gone when the queued call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message = failure.Message()] { ReportFailure(Exception(message)); }, Qt::QueuedConnection);
}

}  // namespace kurvix
