// The menu commands only hide and show windows; the main window's show handler places the
// secondary windows next to it.

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <algorithm>
#include <ostream>
#include <set>

#include "tests/windows/program_fixture.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/form/form_stack.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

// This asks the program's own window stack, which the tests compare separately from Qt's active
// window.
TForm* TopForm() {
    return FormStack::Instance().TopmostVisible();
}

// Sets make the comparison independent of the order in which the windows are listed.
std::set<TForm*> AsSet(const std::vector<TForm*>& forms) {
    return {forms.begin(), forms.end()};
}

// The window pointers are read at the time of the call, so call this only after Start.
std::vector<TForm*> EntryWindows() {
    return {ParabelForm, FParabelForm, Lineform, FLineForm, Ellipseform};
}

// The windows are given as functions because the table is built before any application exists; the
// test calls them once the program is running.
struct CommandCase {
    const char* name;
    QAction* TForm1::*command;
    // The window the command brings up, on top and active.
    std::function<TForm*()> shown;
    // The windows visible afterwards, starting from all entry windows and the info window open.
    std::function<std::vector<TForm*>()> visible;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuCommandTest : public ProgramTest, public ::testing::WithParamInterface<CommandCase> {};

// Each command starts from the fullest state, with the five entry windows and the info window
// open, so a window it should hide but leaves open shows up in the comparison.
TEST_P(MenuCommandTest, HidesAndShowsExactlyTheTabledWindows) {
    Start();
    for (TForm* entry : EntryWindows()) entry->SetVisible(true);
    InfoForm->SetVisible(true);
    // With the main window active beforehand, the final activation and stack position must come
    // from the command itself.
    Form1->activateWindow();
    Flush();
    ASSERT_EQ(QApplication::activeWindow(), Form1);

    Choose(Form1->*GetParam().command);

    // Comparing the whole set catches windows wrongly left open as well as windows wrongly hidden.
    EXPECT_EQ(AsSet(VisibleForms()), AsSet(GetParam().visible()));
    TForm* shown = GetParam().shown();
    EXPECT_EQ(QApplication::activeWindow(), shown);
    EXPECT_EQ(TopForm(), shown);
    EXPECT_EQ(Form1->Plot().Figure(), fkNone);
}

// The five figure commands leave one entry window open. The two for parabolas keep the info
// window, while those for lines and the ellipse hide it. The info and about commands hide nothing
// and only add their own window.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, MenuCommandTest,
    ::testing::Values(CommandCase{"NormalParabel", &TForm1::Parabel1, [] { return ParabelForm; },
                                  [] {
                                      return std::vector<TForm*>{Form1, ParabelForm, InfoForm};
                                  }},
                      CommandCase{"NormalLine", &TForm1::Line1, [] { return Lineform; },
                                  [] {
                                      return std::vector<TForm*>{Form1, Lineform};
                                  }},
                      CommandCase{"NormalEllipse", &TForm1::Ellipse1, [] { return Ellipseform; },
                                  [] {
                                      return std::vector<TForm*>{Form1, Ellipseform};
                                  }},
                      CommandCase{"FractionParabel", &TForm1::Parabel2, [] { return FParabelForm; },
                                  [] {
                                      return std::vector<TForm*>{Form1, FParabelForm, InfoForm};
                                  }},
                      CommandCase{"FractionLine", &TForm1::Line2, [] { return FLineForm; },
                                  [] {
                                      return std::vector<TForm*>{Form1, FLineForm};
                                  }},
                      CommandCase{"ParabelInfo", &TForm1::Info1, [] { return InfoForm; },
                                  [] {
                                      auto all = EntryWindows();
                                      // No entry window is hidden by this command, so the expected
                                      // set is all five plus the main and info windows.
                                      all.insert(all.end(), {Form1, InfoForm});
                                      return all;
                                  }},
                      CommandCase{"AboutKurvix", &TForm1::About2, [] { return AboutBox; },
                                  [] {
                                      auto all = EntryWindows();
                                      all.insert(all.end(), {Form1, InfoForm, AboutBox});
                                      return all;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

using MenuTest = ProgramTest;

// An access letter would appear as "&" in the action's text, so comparing the exact captions also
// proves that there is none.
TEST_F(MenuTest, ReadsAsTabledWithoutShortcutsOrAccessLetters) {
    Start();
    // Separators are written as "-", so their position in the menu is compared along with the
    // captions.
    const auto captions = [](const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* action : actions)
            texts << (action->isSeparator() ? "-" : action->text());
        return texts;
    };
    EXPECT_EQ(captions(Form1->MainMenu1->actions()), QStringList({"File", "Function", "Help"}));
    EXPECT_EQ(captions(Form1->File1->actions()), QStringList({"Exit"}));
    EXPECT_EQ(captions(Form1->Function1->actions()),
              QStringList({"Normal", "Fraction", "-", "Parabel Info"}));
    EXPECT_EQ(captions(Form1->Normal1->actions()), QStringList({"Parabel", "Line", "Ellipse"}));
    EXPECT_EQ(captions(Form1->Fraction1->actions()), QStringList({"Parabel", "Line"}));
    EXPECT_EQ(captions(Form1->Help1->actions()), QStringList({"About Kurvix"}));
    // findChildren searches the whole tree below the main window, so actions in nested menus are
    // covered too.
    for (const QAction* action : Form1->findChildren<QAction*>())
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();
}

// The parabola window is already visible when its command is chosen again, so this covers bringing
// it forward, not opening it. The typed "-3" must survive.
TEST_F(MenuTest, AnOpenWindowCoveredByTheMainWindowComesBackToTheFrontWithItsTexts) {
    Start();
    Choose(Form1->Parabel1);
    TypeInto(ParabelForm->edit2, "-3");
    Form1->activateWindow();
    Flush();
    ASSERT_EQ(TopForm(), Form1);

    Choose(Form1->Parabel1);

    EXPECT_EQ(TopForm(), ParabelForm);
    EXPECT_EQ(QApplication::activeWindow(), ParabelForm);
    EXPECT_EQ(ParabelForm->edit2->text(), "-3");
}

// Unlike the entry window in the test above, an about box that is already visible is neither
// raised nor activated by its command.
TEST_F(MenuTest, AboutKurvixLeavesAnOpenAboutBoxWhereItIsInTheStack) {
    Start();
    Choose(Form1->About2);
    Form1->activateWindow();
    Flush();
    ASSERT_EQ(TopForm(), Form1);

    Choose(Form1->About2);

    EXPECT_TRUE(AboutBox->Visible());
    EXPECT_EQ(TopForm(), Form1);
    EXPECT_EQ(QApplication::activeWindow(), Form1);
}

// The info window is opened last and so lies above the parabola window. Once it closes, the
// activation must go to the parabola window and not to the main window below.
TEST_F(MenuTest, HidingTheActiveWindowPassesTheActivationToTheTopmostRemainingOne) {
    Start();
    Choose(Form1->Parabel1);
    Choose(Form1->Info1);
    ASSERT_EQ(QApplication::activeWindow(), InfoForm);

    InfoForm->close();
    Flush();

    EXPECT_EQ(QApplication::activeWindow(), ParabelForm);
}

// The window is a function for the same reason as in CommandCase. A null command selects the
// "Draw" path in the test.
struct RestoreCase {
    const char* name;
    std::function<TForm*()> window;
    // The menu command that brings it up; none: "Draw" in the parabola window.
    QAction* TForm1::*command;
};

void PrintTo(const RestoreCase& c, std::ostream* out) {
    *out << c.name;
}

class RestoreTest : public ProgramTest, public ::testing::WithParamInterface<RestoreCase> {};

// The parabola and info windows are both opened first, so every case starts alike and "Draw" has a
// window to be pressed in.
TEST_P(RestoreTest, HidingAndShowingBringsAMinimisedWindowBackRestoredOnTopAndActive) {
    Start();
    Choose(Form1->Parabel1);
    Choose(Form1->Info1);
    TForm* window = GetParam().window();
    window->setWindowState(Qt::WindowMinimized);
    Form1->activateWindow();
    Flush();
    // Window states are flags that can be combined, so the minimised bit is tested by itself and
    // not by equality.
    ASSERT_TRUE(window->windowState() & Qt::WindowMinimized);

    // A null member pointer converts to false, which leads to the button instead of a menu
    // command.
    if (GetParam().command) {
        Choose(Form1->*GetParam().command);
    } else {
        Click(ParabelForm->Button1);
    }

    EXPECT_TRUE(window->Visible());
    // Being visible is not enough, since a minimised window still counts as visible in Qt; the
    // state bit must be gone as well.
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(TopForm(), window);
    EXPECT_EQ(QApplication::activeWindow(), window);
}

INSTANTIATE_TEST_SUITE_P(
    ByDrawOrMenu, RestoreTest,
    ::testing::Values(RestoreCase{"InfoByDraw", [] { return InfoForm; }, nullptr},
                      RestoreCase{"InfoByMenu", [] { return InfoForm; }, &TForm1::Info1},
                      RestoreCase{"ParabelByMenu", [] { return ParabelForm; }, &TForm1::Parabel1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheMenuBarCaptionsAreInTheFontOfTheItemsBelowThem) {
    Start();
    const QFont bar = Form1->MainMenu1->font();
    for (QMenu* popup : {Form1->File1, Form1->Function1, Form1->Normal1, Form1->Help1}) {
        const QFont items = popup->font();
        EXPECT_EQ(bar.family(), items.family()) << popup->objectName().toStdString();
        // QFontInfo describes the font actually used, so the sizes compare in pixels even if one
        // font was set in points and the other in pixels.
        EXPECT_EQ(QFontInfo(bar).pixelSize(), QFontInfo(items).pixelSize())
            << popup->objectName().toStdString();
    }
    // The main window's design font is not the menu font here, so the bar does not inherit it.
    ASSERT_NE(QFontInfo(Form1->font()).family(), QFontInfo(bar).family());
}

TEST_F(MenuTest, TheShowHandlerPlacesTheSecondaryWindowsNextToTheMainWindow) {
    // The sizes are set after the windows are created and before the main window is shown, so the
    // show handler already works with them.
    Start([] {
        Form1->SetLeft(100);
        Form1->SetTop(80);
        Form1->SetClientWidth(400);
        InfoForm->SetWidth(230);
    });
    ASSERT_EQ(Form1->Left(), 100);
    ASSERT_EQ(Form1->Top(), 80);

    // The info window ends 10 pixels inside the main window's client width: 260 + 230 = 490,
    // against 100 + 400 = 500. Its top is 80 + 10 = 90.
    EXPECT_EQ(InfoForm->Left(), 260);
    EXPECT_EQ(InfoForm->Top(), 90);
    // All entry windows share one place, 10 right of and 50 below the main window's corner: 100 +
    // 10 = 110 and 80 + 50 = 130.
    for (TForm* entry : EntryWindows()) {
        entry->SetVisible(true);
        EXPECT_EQ(entry->Left(), 110) << entry->objectName().toStdString();
        EXPECT_EQ(entry->Top(), 130) << entry->objectName().toStdString();
    }
    // The position is checked again after showing, because showing a window must not move it from
    // where the handler put it.
    InfoForm->SetVisible(true);
    EXPECT_EQ(InfoForm->Left(), 260);
    EXPECT_EQ(InfoForm->Top(), 90);
}

}  // namespace
