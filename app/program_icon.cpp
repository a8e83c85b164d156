#include "app/program_icon.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kurvix {
namespace {

// Watches the program's events until the first paint, then sets the icon when the event loop
// is back, after the painted window has gone to the screen.
class FirstPaintWatch final : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(ProgramIcon());
                deleteLater();
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

void ShowProgramIconAfterFirstPaint() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatch(application));
}

}  // namespace kurvix
