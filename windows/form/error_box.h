#pragma once
// The modal message box that reports a failure.

#include <QRect>
#include <QString>

class QWindow;

namespace kurvix {

// Shows the box until its OK button is pressed and returns the frame it had on the screen.
// An `owner` (the application's hidden window on Windows) keeps it off the task bar.
QRect ShowErrorBox(const QString& caption, const QString& text, QWindow* owner = nullptr);

}  // namespace kurvix
