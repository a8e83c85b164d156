#pragma once
// The program's icon on its windows: title bars, task bars and window lists show it.

#include <QIcon>

namespace kurvix {

// The icon in the sizes compiled into the program (16, 24, 32, 48 and 256 pixels), rendered in
// the build from the drawings of the installed icon: the 16 and 24 pixel ones drawn for their
// size.
QIcon ProgramIcon();

// Gives every window the program's icon once the first window has painted. Decoding the images
// and handing them to the window system takes a few milliseconds, which the first paint then
// does not wait for; the window manager puts the icon in the title bar a moment later.
void ShowProgramIconAfterFirstPaint();

}  // namespace kurvix
