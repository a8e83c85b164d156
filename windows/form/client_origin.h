#pragma once
// Where a top-level window's client area is put on the screen.

#include <QPoint>

class QWidget;

namespace kurvix {

// Puts the client area's corner of `window` at `client` on the screen, whatever frame offset Qt
// has: move() places it at its argument plus the frame offset the widget knows.
void MoveClientTo(QWidget& window, QPoint client);

}  // namespace kurvix
