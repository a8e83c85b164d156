// "Draw" in each entry window, end to end: the zero checks, the figure kind, the pixels on the
// plot surface (600 x 450, centre (300, 225), 40 pixels per unit) and the info window.

#include <QAction>
#include <QApplication>
#include <array>
#include <ostream>
#include <utility>

#include "tests/windows/program_fixture.h"
#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

// The command is a pointer to member, resolved against Form1 once the test has started, and window
// is a function for the same reason. Texts are keyed by the object name of their field. infoLines
// is the full content of the info box afterwards, not just what Draw added.
struct DrawCase {
    const char* name;
    QAction* TForm1::*command;
    std::function<TEntryForm*()> window;
    std::vector<std::pair<const char*, const char*>> texts;
    FigureKind figure;
    // Pixels off the axes that the figure must turn black.
    std::vector<QPoint> black;
    QStringList infoLines;
    bool infoShown;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawTest : public ProgramTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, DrawsTheFigureOfTheTypedTexts) {
    const DrawCase& c = GetParam();
    Start();
    Choose(Form1->*c.command);
    TEntryForm* window = c.window();
    // findChild matches object names by exact case, and the forms differ: the parabola's second
    // field is "edit2", the ellipse's is "Edit2". A wrong spelling gives a null pointer here.
    for (const auto& [field, text] : c.texts) TypeInto(window->findChild<TEdit*>(field), text);
    // Black pixels found later prove something only if they were not black before. This is also
    // why the points must avoid the axes, which are black from the start.
    for (const QPoint p : c.black) ASSERT_FALSE(IsColor(p.x(), p.y(), clBlack)) << "before Draw";

    Click(window->findChild<TButton*>("Button1"));

    EXPECT_EQ(Form1->Plot().Figure(), c.figure);
    for (const QPoint p : c.black)
        EXPECT_TRUE(IsColor(p.x(), p.y(), clBlack)) << "(" << p.x() << ", " << p.y() << ")";
    EXPECT_EQ(InfoLines(), c.infoLines);
    EXPECT_EQ(InfoForm->Visible(), c.infoShown);
    // The figures without roots leave the info window hidden, so the active window is checked only
    // for those that report.
    if (c.infoShown) {
        EXPECT_EQ(QApplication::activeWindow(), InfoForm);
    }
}

// Below the empty line the box starts with.
const QStringList kRootsOneAndTwo{"", "", "root 1: 1.00000000", "root 2: 2.00000000"};

// A point (x, y) lands on pixel (300 + 40x, 225 - 40y), with y subtracted because rows count
// downwards: (-1, -1) gives (260, 265). In FracParabel, Edit4 to Edit6 are the denominators of
// Edit1, edit2 and edit3; in FracLine, Edit3 belongs to Edit1 and Edit4 to edit2. The ellipse
// reaches 3 · 40 = 120 pixels sideways and 2 · 40 = 80 up and down from (301, 225), hence rows 145
// and 305. Column 301 is just beside the black axis at 300.
INSTANTIATE_TEST_SUITE_P(
    EveryEntryWindow, DrawTest,
    ::testing::Values(
        // y = x² - 3x + 2: at x = 0.5, y = 0.75 -> (320, 195); at x = 3, y = 2 -> (420, 145).
        DrawCase{"Parabel",
                 &TForm1::Parabel1,
                 [] { return ParabelForm; },
                 {{"Edit1", "1"}, {"edit2", "-3"}, {"edit3", "2"}},
                 fkParabola,
                 {{320, 195}, {420, 145}},
                 kRootsOneAndTwo,
                 true},
        // The same parabola as 2/2 x² - 6/2 x + 4/2.
        DrawCase{"FracParabel",
                 &TForm1::Parabel2,
                 [] { return FParabelForm; },
                 {{"Edit1", "2"},
                  {"edit2", "-6"},
                  {"edit3", "4"},
                  {"Edit4", "2"},
                  {"Edit5", "2"},
                  {"Edit6", "2"}},
                 fkFracParabola,
                 {{320, 195}, {420, 145}},
                 kRootsOneAndTwo,
                 true},
        // y = x through the grid crossing (340, 185).
        DrawCase{"Line",
                 &TForm1::Line1,
                 [] { return Lineform; },
                 {{"Edit1", "1"}, {"edit2", "0"}},
                 fkLine,
                 {{340, 185}, {260, 265}},
                 {""},
                 false},
        // y = 1/2 x + 1/1: at x = 2, y = 2 -> (380, 145); at x = -4, y = -1 -> (140, 265).
        DrawCase{"FracLine",
                 &TForm1::Line2,
                 [] { return FLineForm; },
                 {{"Edit1", "1"}, {"Edit3", "2"}, {"edit2", "1"}, {"Edit4", "1"}},
                 fkFracLine,
                 {{380, 145}, {140, 265}},
                 {""},
                 false},
        // Semi-axes 3 and 2: the ellipse in the box (181, 145)-(421, 305), centred on
        // (301, 225); its top and bottom pixels lie on grid rows.
        DrawCase{"Ellipse",
                 &TForm1::Ellipse1,
                 [] { return Ellipseform; },
                 {{"Edit1", "3"}, {"Edit2", "2"}},
                 fkEllipse,
                 {{301, 145}, {301, 305}},
                 {""},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

using DrawRulesTest = ProgramTest;

// A line is drawn first so that the plot holds a known figure of another kind. Had the refused
// Draw gone through, the kind would have become fkFracParabola.
TEST_F(DrawRulesTest, ARefusedDenominatorStopsDrawBeforeAnythingHappens) {
    Start();
    Choose(Form1->Line1);
    Click(Lineform->Button1);
    ASSERT_EQ(Form1->Plot().Figure(), fkLine);
    Choose(Form1->Parabel2);
    TypeInto(FParabelForm->Edit4, "0");
    // The vector copies all 270,000 pixels. It is filled after the typing and right before the
    // click, so a difference found later can come only from Draw.
    const std::vector<std::uint32_t> before(Form1->Canvas().Pixels(),
                                            Form1->Canvas().Pixels() + 600 * 450);

    Click(FParabelForm->Button1);

    EXPECT_EQ(FParabelForm->Edit4->Color(), clRed);
    EXPECT_EQ(Form1->Plot().Figure(), fkLine);
    EXPECT_FALSE(InfoForm->Visible());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Form1->Canvas().Pixels()));
}

// The three parabolas cover the three signs of b² - 4ac: 9 - 8 = 1 gives two roots, 0 gives one,
// and -4 gives none. Each report brings its own empty line, and the very first empty line is the
// one the box starts with, so the list opens with two.
TEST_F(DrawRulesTest, TheInfoWindowKeepsEveryReportInOrder) {
    Start();
    Choose(Form1->Parabel1);
    const std::vector<std::array<const char*, 3>> parabolas{
        {"1", "-3", "2"}, {"1", "0", "0"}, {"1", "0", "1"}};
    DrawParabolas(parabolas);
    const QStringList reports{"",
                              "",
                              "root 1: 1.00000000",
                              "root 2: 2.00000000",
                              "",
                              "root: 0.00000000",
                              "",
                              "D < 0   => no roots"};
    EXPECT_EQ(InfoLines(), reports);

    // Closing must not empty the box. Reopened from the menu, it has to show the same eight lines.
    InfoForm->close();
    Flush();
    Choose(Form1->Info1);
    EXPECT_EQ(InfoLines(), reports);
    EXPECT_EQ(InfoForm->Memo1->toPlainText(), reports.join('\n'));
}

}  // namespace
