#pragma once
// Answers every message box while it exists: records what the box shows once it is on the
// screen, then presses its OK button from the box's own event loop.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <vector>

namespace kurvix::test {

// What a message box showed while it was open.
struct SeenBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    bool modal = false;  // it was the active modal window
};

class ErrorBoxAnswerer : public QObject {
  public:
    ErrorBoxAnswerer();
    ~ErrorBoxAnswerer() override;

    const std::vector<SeenBox>& Seen() const { return seen_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<SeenBox> seen_;
};

}  // namespace kurvix::test
