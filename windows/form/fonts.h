#pragma once
// The faces the windows were designed with are not installed on this system; each one is
// replaced by an installed face of the same kind, at the scaled character height.

#include <QFont>
#include <QString>
#include <string_view>

#include "windows/form/design_scale.h"

namespace kurvix {

// Makes the faces the program carries known (the Windows builds carry Liberation Sans, which
// a Windows PC does not have, as resources under :/fonts); call before the windows are built.
void LoadCarriedFonts();

// The installed face that stands in for `designFace` ("MS Sans Serif", "Arial").
QString InstalledFace(std::string_view designFace);

// `designHeight` is the character height (without internal leading) in design pixels.
QFont DesignFont(std::string_view designFace, int designHeight, const DesignScale& scale);

}  // namespace kurvix
