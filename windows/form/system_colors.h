#pragma once
// The program's colour names as Qt colours.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "engine/canvas/canvas.h"

namespace kurvix {

inline QColor ToQColor(kurvix::Color color) {
    return QColor::fromRgb(static_cast<QRgb>(static_cast<std::uint32_t>(color)));
}

// Gives the widget `color` for `role` in every colour group. A widget that inherits that colour
// already keeps inheriting it: a palette of its own costs a style resolution per widget, which
// adds up over the program's many edit boxes and labels.
inline void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, kurvix::Color color) {
    const QColor wanted = ToQColor(color);
    QPalette colours = widget.palette();
    bool same = true;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && colours.color(group, role) == wanted;
    if (same) return;
    colours.setColor(role, wanted);
    widget.setPalette(colours);
}

}  // namespace kurvix
