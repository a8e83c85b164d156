#include "tests/support/events.h"

#include <QCoreApplication>

namespace kurvix::test {

void FlushEvents() {
    // Posted events may post more (a repaint after an update); three rounds settle them all.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace kurvix::test
