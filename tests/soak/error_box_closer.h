#pragma once
// Presses OK in every modal message box as soon as it is open, and keeps the texts it saw. The
// error box runs its own event loop, in which the closer's timer keeps firing.

#include <QObject>
#include <QStringList>
#include <QTimer>

class ErrorBoxCloser : public QObject {
  public:
    ErrorBoxCloser();

    const QStringList& Seen() const { return seen_; }

  private:
    void CloseOpenBox();

    QTimer timer_;
    QStringList seen_;
};
