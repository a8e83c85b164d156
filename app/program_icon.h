#pragma once
// The program's icon on its windows: title bars, task bars and window lists show it.

#include <QIcon>

namespace kurvix {

// The icon in the sizes compiled into the program (16, 24, 32, 48 and 256 pixels), rendered in
// the build from the drawings of the installed icon: the 16 and 24 pixel ones drawn for their
// size. An image is decoded only when a size is first asked for.
QIcon ProgramIcon();

}  // namespace kurvix
