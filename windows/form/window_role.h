#pragma once
// What assistive technology calls a window of the program: a frame, or a dialog for the About
// box, named by its caption. Without this a plain top-level widget reads as a nameless filler.

class QWidget;

namespace kurvix {

// `isDialog` makes it read as a dialog. Call before the window is first shown.
void SetWindowRole(QWidget* window, bool isDialog);

}  // namespace kurvix
