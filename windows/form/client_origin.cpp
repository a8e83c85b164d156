/*
 * Converts a client-area target into the frame position move() takes.
 */
#include "windows/form/client_origin.h"

#include <QWidget>

namespace kurvix {

void MoveClientTo(QWidget& window, QPoint client) {
    // With a frame offset of (4, 30), client (100, 100) gives move(96, 70).
    window.move(client - (window.geometry().topLeft() - window.pos()));
}

}  // namespace kurvix
