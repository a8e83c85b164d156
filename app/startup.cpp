/*
 * Readies the application object that main then runs: first its own set-up and title, then the
 * icon watch, then the forms. The QApplication must exist by then, since the icon watch installs
 * itself on the running instance.
 */
#include "app/startup.h"

#include "app/program_icon.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/form/application.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

namespace kurvix {

void StartUp(TApplication& application) {
    application.Initialize();
    application.SetTitle(QStringLiteral("Kurvix"));
    // Every window shows the program's icon, from the first paint on.
    ShowProgramIconAfterFirstPaint();
    // Another form put ahead of this one would become the main window.
    application.CreateForm(Form1);
    application.CreateForm(ParabelForm);
    application.CreateForm(FParabelForm);
    application.CreateForm(FLineForm);
    application.CreateForm(Lineform);
    application.CreateForm(InfoForm);
    application.CreateForm(Ellipseform);
    application.CreateForm(AboutBox);
}

}  // namespace kurvix
