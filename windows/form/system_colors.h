#pragma once
// The program's colour names as Qt colours.

#include <QColor>

#include "engine/canvas/canvas.h"

namespace kurvix {

inline QColor ToQColor(kurvix::Color color) {
    return QColor::fromRgb(static_cast<QRgb>(static_cast<std::uint32_t>(color)));
}

}  // namespace kurvix
