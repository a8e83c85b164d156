// The floor for the start-up measurement: a plain Qt Widgets window with a menu bar whose client
// area paints the empty coordinate grid with QPainter, so that its first paint is recognised
// exactly like the program's. Nothing else is built, loaded or scaled.

#include <QApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kGridStep = 40;

class GridArea : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int w = width(), h = height(), cx = w / 2, cy = h / 2;
        painter.fillRect(rect(), palette().window());
        painter.setPen(Qt::black);
        painter.drawLine(cx, 0, cx, h - 1);
        painter.drawLine(0, cy, w - 1, cy);
        painter.setPen(QColor(128, 128, 128));
        for (int d = kGridStep; d <= w / 2; d += kGridStep) {
            painter.drawLine(cx - d, 1, cx - d, h - 1);
            painter.drawLine(cx + d, 1, cx + d, h - 1);
        }
        for (int d = kGridStep; d <= h / 2; d += kGridStep) {
            painter.drawLine(0, cy - d, w - 2, cy - d);
            painter.drawLine(0, cy + d, w - 2, cy + d);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menuBar = new QMenuBar;
    for (const char* title : {"File", "Function", "Help"})
        menuBar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    layout->setMenuBar(menuBar);
    layout->addWidget(new GridArea);
    window.resize(600, 467);
    window.show();
    return application.exec();
}
