#pragma once
// The modal message box that reports a failure.

#include <QRect>
#include <QString>

namespace kurvix {

// Shows the box until its OK button is pressed and returns the frame it had on the screen.
QRect ShowErrorBox(const QString& caption, const QString& text);

}  // namespace kurvix
