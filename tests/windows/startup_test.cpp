// Start-up and the end of the program.

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <ostream>
#include <vector>

#include "tests/windows/program_fixture.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

using StartUpTest = ProgramTest;

TEST_F(StartUpTest, OnlyTheMainWindowIsVisibleAndItShowsTheEmptyGrid) {
    Start();

    EXPECT_EQ(Application->Title(), "Kurvix");
    EXPECT_EQ(Application->MainForm(), Form1);
    ASSERT_EQ(VisibleForms(), std::vector<TForm*>{Form1});
    EXPECT_EQ(Form1->windowTitle(), "Kurvix");
    // Start creates all eight windows, so these pointers are already valid here; the check is that
    // creating a window does not show it.
    for (TForm* hidden : std::initializer_list<TForm*>{ParabelForm, FParabelForm, FLineForm,
                                                       Lineform, InfoForm, Ellipseform, AboutBox})
        EXPECT_FALSE(hidden->Visible()) << hidden->objectName().toStdString();
    EXPECT_EQ(Form1->Plot().Figure(), fkNone);

    // The plot frame is the client area: 600 x 450, centre (300, 225).
    ASSERT_EQ(Form1->ClientWidth(), 600);
    ASSERT_EQ(Form1->ClientHeight(), 450);
    EXPECT_EQ(Form1->Bevel1.BoundsRect(), QRect(0, 0, 600, 450));
    // The sample points avoid crossings. Grid rows lie at 225 - 40k (185, 145, 105, 65), so row
    // 100 holds none, and grid columns at 300 - 40k (140, 100) miss column 110. On a crossing the
    // axis would read gray.
    EXPECT_TRUE(IsColor(300, 100, clBlack));  // vertical axis
    EXPECT_TRUE(IsColor(110, 225, clBlack));  // horizontal axis
    EXPECT_TRUE(IsColor(340, 100, clGray));   // grid column CX + 40
    EXPECT_TRUE(IsColor(110, 185, clGray));   // grid row CY - 40
    // Column 100 is 300 - 5 * 40, so this point is a grid column crossing the horizontal axis.
    EXPECT_TRUE(IsColor(100, 225, clGray));   // the grid is drawn over the axes
    // Halfway between the axis at 300 and the grid column at 340, and between grid rows 65 and
    // 105, so only the background shows.
    EXPECT_TRUE(IsColor(320, 100, clBtnFace));
    // The frame's lowered outline is painted over the rim, axis and grid ends included.
    EXPECT_TRUE(IsColor(0, 225, clBtnShadow));
    EXPECT_TRUE(IsColor(300, 0, clBtnShadow));
    // Right and bottom edges take the light colour, left and top the dark one; 599 and 449 are the
    // last column and row of the 600 x 450 area.
    EXPECT_TRUE(IsColor(599, 225, clBtnHighlight));
    EXPECT_TRUE(IsColor(340, 449, clBtnHighlight));

    // The widget shows the surface pixel for pixel.
    const QImage shown = Form1->Surface().grab().toImage();
    // Pixel gives 0xRRGGBB, while QImage::pixel also carries alpha in the top byte, so the mask
    // drops it before comparing.
    for (const QPoint p : {QPoint(300, 100), QPoint(340, 100), QPoint(320, 100), QPoint(0, 225)})
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, Pixel(p.x(), p.y()));
}

// One task-bar entry: on Windows every window but the main one is owned by the application's
// one hidden window once shown (owned windows get no button); elsewhere no window has an owner,
// so that the stacking stays the window manager's plain one.
TEST_F(StartUpTest, OnlyTheMainWindowIsLeftForTheTaskBar) {
    Start();
    const std::vector<TForm*> secondary{ParabelForm, FParabelForm, FLineForm, Lineform,
                                        InfoForm,    Ellipseform,  AboutBox};
    // A widget has no windowHandle until its native window exists, so each form is shown and
    // flushed before its owner is looked at.
    for (TForm* form : secondary) {
        form->SetVisible(true);
        Flush();
    }
    QWindow* owner = Application->OwnerWindow();
#ifdef Q_OS_WIN
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->isVisible());
#else
    EXPECT_EQ(owner, nullptr);
#endif
    ASSERT_NE(Form1->windowHandle(), nullptr);
    // The main window must stay without an owner on every platform, or it would lose its own
    // task-bar button on Windows.
    EXPECT_EQ(Form1->windowHandle()->transientParent(), nullptr);
    for (TForm* form : secondary) {
        ASSERT_NE(form->windowHandle(), nullptr) << form->objectName().toStdString();
        EXPECT_EQ(form->windowHandle()->transientParent(), owner)
            << form->objectName().toStdString();
    }
    // Hidden and shown again, it stays so.
    InfoForm->SetVisible(false);
    InfoForm->SetVisible(true);
    Flush();
    EXPECT_EQ(InfoForm->windowHandle()->transientParent(), owner);
    EXPECT_EQ(Form1->windowHandle()->transientParent(), nullptr);
}

TEST_F(StartUpTest, EveryFormulaWindowStartsWithItsDesignedTexts) {
    Start();
    EXPECT_EQ(ParabelForm->Edit1->text(), "1");
    EXPECT_EQ(ParabelForm->edit2->text(), "0");
    EXPECT_EQ(FParabelForm->Edit6->text(), "1");
    EXPECT_EQ(FLineForm->Edit3->text(), "1");
    EXPECT_EQ(Ellipseform->Edit2->text(), "1");
    EXPECT_EQ(ParabelForm->Edit1->accessibleName(), QString::fromUtf8("a, the coefficient of x²"));
    EXPECT_EQ(FLineForm->Edit4->accessibleName(), "denominator of b, the constant term");
    // One empty line: the box looks empty.
    EXPECT_EQ(InfoLines(), QStringList({""}));
    EXPECT_EQ(InfoForm->Memo1->toPlainText(), "");
}

// The form is held as a function because the parameter values are built before any test body runs,
// when Start has not yet created the windows; it is called only after Start.
struct DesignCase {
    const char* name;
    std::function<TForm*()> form;
    QSize client;  // on this 120-ppi screen
    int fontPixels;
};

// GoogleTest finds this by argument-dependent lookup and prints the name on a failure instead of
// the struct's raw bytes.
void PrintTo(const DesignCase& c, std::ostream* out) {
    *out << c.name;
}

class DesignSizeTest : public ProgramTest, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(DesignSizeTest, DesignedSizesAndFontsAreScaledToTheScreen) {
    Start();
    TForm* form = GetParam().form();
    form->SetVisible(true);
    Flush();
    EXPECT_EQ(QSize(form->ClientWidth(), form->ClientHeight()), GetParam().client);
    EXPECT_EQ(form->font().pixelSize(), GetParam().fontPixels);
    EXPECT_EQ(form->font().family(), "Liberation Sans");
    // The window gets its font at its first showing; its controls and fraction bars have it.
    std::vector<QWidget*> inWindowFont;
    // The search goes through all nested children. Of the labels, only those reading "_____", the
    // fraction bars, are held to the window's font; other labels are not checked.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control) ||
            qobject_cast<QPlainTextEdit*>(control) || (label && label->text() == "_____"))
            inWindowFont.push_back(control);
    }
    // Without this, a search that matched nothing would let the loop below pass with no check
    // made.
    EXPECT_FALSE(inWindowFont.empty());
    for (const QWidget* control : inWindowFont) {
        EXPECT_EQ(control->font().pixelSize(), GetParam().fontPixels)
            << control->objectName().toStdString();
        // font() tells which family was asked for, QFontInfo which one was actually matched, so a
        // substituted font fails here.
        EXPECT_EQ(QFontInfo(control->font()).family(), "Liberation Sans")
            << control->objectName().toStdString();
    }
}

// For the ellipse window, 163 * 1.25 = 203.75 gives 204, 71 * 1.25 = 88.75 gives 89, and the
// font's 10 * 1.25 = 12.5 goes up to 13.
INSTANTIATE_TEST_SUITE_P(
    EveryDesignedWindow, DesignSizeTest,
    ::testing::Values(
        DesignCase{"Parabel", [] { return ParabelForm; }, {278, 55}, 13},
        DesignCase{"FracParabel", [] { return FParabelForm; }, {277, 82}, 13},
        DesignCase{"Line", [] { return Lineform; }, {214, 54}, 13},
        DesignCase{"FracLine", [] { return FLineForm; }, {208, 70}, 13},
        // Designed at 96 pixels per inch: 163 x 71 and 10 pixels, times 1.25, rounded.
        DesignCase{"Ellipse", [] { return Ellipseform; }, {204, 89}, 13},
        DesignCase{"About", [] { return AboutBox; }, {303, 197}, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, TheInfoWindowHasItsDesignedOuterSize) {
    Start();
    Choose(Form1->Info1);
    // Width and Height are compared here, not ClientWidth and ClientHeight as in the table above,
    // which is why the info window has no row there.
    EXPECT_EQ(QSize(InfoForm->Width(), InfoForm->Height()), QSize(230, 145));
}

struct EndingCase {
    const char* name;
    std::function<void()> end;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class EndingTest : public ProgramTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, ClosingTheMainWindowEndsTheProgramWhateverIsOpen) {
    Start();
    Choose(Form1->Parabel1);
    Choose(Form1->Info1);
    Choose(Form1->About2);
    // Form1 and the three windows just opened; the about box must not hold up Choose, or the test
    // would not get here.
    ASSERT_EQ(VisibleForms().size(), 4u);

    GetParam().end();
    Flush();

    // No event loop runs in these tests, so the end of the program shows as this flag rather than
    // as a return from a loop.
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Visible());
}

// Both lambdas read Form1 when called, inside the test after Start, not when this table is built.
INSTANTIATE_TEST_SUITE_P(ByMenuOrCloseBox, EndingTest,
                         ::testing::Values(EndingCase{"FileExit", [] { Form1->Exit1->trigger(); }},
                                           EndingCase{"CloseBox", [] { Form1->close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, TheCloseBoxOfAnEntryWindowHidesItAndKeepsItsTexts) {
    Start();
    Choose(Form1->Parabel2);
    // Edit5 is the denominator under edit2, and zero is refused there, which turns the field red.
    // That gives the window two things to keep: a text and a colour.
    TypeInto(FParabelForm->Edit5, "0");
    ASSERT_EQ(FParabelForm->Edit5->Color(), clRed);

    FParabelForm->close();
    Flush();
    EXPECT_FALSE(FParabelForm->Visible());
    // Unlike Form1, an entry window only hides when closed, and the program goes on.
    EXPECT_FALSE(Application->Terminated());

    Choose(Form1->Parabel2);
    EXPECT_TRUE(FParabelForm->Visible());
    // The refused zero comes back along with its red mark: showing the window again neither
    // restores the designed "1" nor clears the colour.
    EXPECT_EQ(FParabelForm->Edit5->text(), "0");
    EXPECT_EQ(FParabelForm->Edit5->Color(), clRed);
}

}  // namespace
