// Not a test: saves what each of the program's eight windows shows, as PNG files in the folder
// named by KURVIX_GRAB_DIR, so that a change meant to leave the windows as they are can be
// checked pixel for pixel against the build before it. The main window shows the example
// parabola y = x² - 3x + 2 and the info window its report. For instance
//   KURVIX_GRAB_DIR=/tmp/after build/tests/windows/windows_grabs
//   compare -metric AE /tmp/before/Form1.png /tmp/after/Form1.png null:   (ImageMagick; 0)

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include "tests/windows/program_fixture.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

namespace {

using WindowGrabs = ProgramTest;

void Save(QWidget* window, const QString& name) {
    const QDir folder(qEnvironmentVariable("KURVIX_GRAB_DIR"));
    ASSERT_TRUE(window->isVisible()) << name.toStdString();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
}

TEST_F(WindowGrabs, SaveEveryWindow) {
    ASSERT_TRUE(qEnvironmentVariableIsSet("KURVIX_GRAB_DIR")) << "name the folder to save into";
    ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("KURVIX_GRAB_DIR")));
    // A caret that does not blink looks the same whenever it is grabbed.
    QApplication::setCursorFlashTime(0);
    Start();

    Choose(Form1->Parabel1);
    Save(ParabelForm, QStringLiteral("ParabelForm"));
    DrawParabolas({{"1", "-3", "2"}});
    Save(Form1, QStringLiteral("Form1"));
    Save(InfoForm, QStringLiteral("InfoForm"));

    const std::pair<QAction * TForm1::*, QWidget*> entries[] = {
        {&TForm1::Parabel2, FParabelForm},
        {&TForm1::Line1, Lineform},
        {&TForm1::Line2, FLineForm},
        {&TForm1::Ellipse1, Ellipseform},
    };
    for (const auto& [command, window] : entries) {
        Choose(Form1->*command);
        Save(window, window->objectName());
    }
    Choose(Form1->About2);
    Save(AboutBox, QStringLiteral("AboutBox"));
}

}  // namespace
