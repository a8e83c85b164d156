#include "tests/support/platform_notes.h"

#include <QString>
#include <QtGlobal>

namespace kurvix::test {
namespace {

QtMessageHandler previousHandler = nullptr;

void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("This plugin does not support")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void QuietPlatformNotes() {
    // Qt hands back its default handler when no other one was installed.
    previousHandler = qInstallMessageHandler(DropPlatformNotes);
}

}  // namespace kurvix::test
