#include "app/program_icon.h"

#include <QString>

namespace kurvix {

QIcon ProgramIcon() {
    QIcon icon;
    // With its size given, each file is only named here, not read.
    for (const int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace kurvix
