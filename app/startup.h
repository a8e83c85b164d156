#pragma once
// The program's start-up before the event loop: the application object is prepared and titled
// "Kurvix", and the eight windows are created in their order, all hidden; the first, Form1,
// becomes the main window.

class TApplication;

namespace kurvix {

void StartUp(TApplication& application);

}  // namespace kurvix
