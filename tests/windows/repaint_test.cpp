// The plot surface keeps what was drawn on it. "Draw" draws straight onto it, marks on the
// frame's rim included; a repaint runs the paint handler only where the client area needs it
// (a resize: all of it; a window of the program hidden or moved off the plot: the area it
// uncovered), and paints the plain outline there again.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "tests/windows/program_fixture.h"
#include "windows/ellipse.h"
#include "windows/form/paint_surface.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

using RepaintTest = ProgramTest;

TEST_F(RepaintTest, DrawMarksTheRimAndAResizeRepaintsEverythingAroundTheNewCentre) {
    Start();
    Choose(Form1->Line1);
    Click(Lineform->Button1);  // y = x

    // Axis ends on all four sides, grid ends on the bottom row and the left column.
    EXPECT_TRUE(IsColor(300, 0, clBlack));
    EXPECT_TRUE(IsColor(300, 449, clBlack));
    EXPECT_TRUE(IsColor(0, 225, clBlack));
    EXPECT_TRUE(IsColor(599, 225, clBlack));
    EXPECT_TRUE(IsColor(340, 449, clGray));
    EXPECT_TRUE(IsColor(0, 185, clGray));
    EXPECT_TRUE(IsColor(340, 0, clBtnShadow));  // the top row gets no grid ends
    EXPECT_TRUE(Form1->Surface().PendingRepaint().isEmpty());

    Form1->SetClientWidth(500);
    Form1->SetClientHeight(300);
    Flush();

    EXPECT_EQ(Form1->Bevel1.BoundsRect(), QRect(0, 0, 500, 300));
    ASSERT_EQ(Form1->Canvas().Width(), 500);
    ASSERT_EQ(Form1->Canvas().Height(), 300);
    EXPECT_TRUE(IsColor(290, 110, clBlack));  // y = x through the new centre (250, 150)
    EXPECT_TRUE(IsColor(290, 299, clBtnHighlight));
    EXPECT_TRUE(IsColor(0, 110, clBtnShadow));
    EXPECT_TRUE(IsColor(250, 0, clBtnShadow));
    EXPECT_EQ(Form1->Plot().Figure(), fkLine);
}

TEST_F(RepaintTest, HidingAWindowRepaintsOnlyTheAreaItUncovered) {
    Start();
    Choose(Form1->Ellipse1);
    // Put the ellipse window over the left part of the plot, from client row 180 down.
    const QPoint client = Form1->Surface().mapToGlobal(QPoint(0, 0));
    Ellipseform->SetLeft(client.x() - 10);
    Ellipseform->SetTop(client.y() + 180);
    TypeInto(Ellipseform->Edit1, "3");
    TypeInto(Ellipseform->Edit2, "2");
    Click(Ellipseform->Button1);
    const QRect covered = Ellipseform->frameGeometry().translated(-client);
    ASSERT_LE(covered.top(), 180);
    ASSERT_GT(covered.bottom(), 230);
    ASSERT_GT(covered.right(), 140);
    ASSERT_LT(covered.right(), 220);
    ASSERT_TRUE(IsColor(0, 185, clGray));  // rim marks of the draw, inside and outside
    ASSERT_TRUE(IsColor(0, 105, clGray));
    // Edited without "Draw": the next repaint draws a = 5.
    TypeInto(Ellipseform->Edit1, "5");

    Ellipseform->close();
    Flush();

    // Inside the uncovered area: the plain outline and the new, wider ellipse (at row 205 its
    // left side is near column 301 - 200 * sqrt(1 - (20/80)^2) = 107).
    EXPECT_TRUE(IsColor(0, 185, clBtnShadow));
    EXPECT_TRUE(AnyInRow(205, 103, 111, clBlack));
    EXPECT_FALSE(AnyInRow(205, 180, 190, clBlack));
    // Outside it, the draw's picture stays: rim mark, old ellipse (row 160: near column
    // 301 - 120 * sqrt(1 - (65/80)^2) = 231), no new one (near column 184).
    EXPECT_TRUE(IsColor(0, 105, clGray));
    EXPECT_TRUE(AnyInRow(160, 227, 235, clBlack));
    EXPECT_FALSE(AnyInRow(160, 178, 190, clBlack));
}

TEST_F(RepaintTest, MovingAWindowRepaintsWhatItLeaves) {
    Start();
    Choose(Form1->Line1);
    const QPoint client = Form1->Surface().mapToGlobal(QPoint(0, 0));
    Lineform->SetLeft(client.x() - 10);
    Lineform->SetTop(client.y() + 150);
    Click(Lineform->Button1);
    ASSERT_TRUE(IsColor(0, 185, clGray));
    ASSERT_TRUE(IsColor(0, 105, clGray));

    Lineform->SetTop(client.y() + 350);
    Flush();

    EXPECT_TRUE(IsColor(0, 185, clBtnShadow));  // left behind: repainted
    EXPECT_TRUE(IsColor(0, 105, clGray));       // never covered: as drawn
    EXPECT_TRUE(Lineform->Visible());
}

TEST_F(RepaintTest, TheInfoMemoAlwaysFillsTheClientArea) {
    Start();
    Choose(Form1->Info1);
    const auto fills = [] { return InfoForm->Memo1->geometry() == InfoForm->Client()->rect(); };
    EXPECT_TRUE(fills());
    EXPECT_EQ(InfoForm->Memo1->geometry().size(),
              QSize(InfoForm->ClientWidth(), InfoForm->ClientHeight()));

    InfoForm->SetWidth(400);
    InfoForm->SetHeight(250);
    Flush();
    EXPECT_TRUE(fills());
    EXPECT_EQ(InfoForm->Width(), 400);

    InfoForm->Memo1->resize(10, 10);
    Choose(Form1->Info1);
    EXPECT_TRUE(fills());
}

TEST_F(RepaintTest, TheInfoTextCanBeCopiedButNotChanged) {
    Start();
    Choose(Form1->Parabel1);
    Click(ParabelForm->Button1);  // y = x², the window's first texts
    const QString report = InfoForm->Memo1->toPlainText();
    // The start line, the report's own empty line, its root line.
    ASSERT_EQ(report, "\n\nroot: 0.00000000");

    InfoForm->Memo1->setFocus(Qt::TabFocusReason);
    TypeAtFocus("abc");
    KeyAtFocus(Qt::Key_Backspace);
    KeyAtFocus(Qt::Key_Return);
    EXPECT_EQ(InfoForm->Memo1->toPlainText(), report);

    QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Focused(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
}

}  // namespace
