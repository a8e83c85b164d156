// What assistive technology reads in the windows: each window as a frame (the About box as a
// dialog) by its caption, the formula
// windows in reading order with fraction bars as "over", and the two text boxes by name.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QStringList>
#include <functional>
#include <ostream>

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

// The names of the window's accessible descendants in the order a screen reader walks them,
// the ones without a name left out.
QStringList ReadingOrder(QWidget* window) {
    // The walk is depth first and puts a parent's name before those of its children. It starts at
    // the window's children, so the window's own caption is not in the list and the tests check it
    // separately.
    QStringList names;
    // The lambda calls itself, so it needs a named std::function type, and it must capture by
    // reference because walk is not yet initialised at the point of capture.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child) continue;
            const QString name = child->text(QAccessible::Name);
            if (!name.isEmpty()) names.append(name);
            // This runs for unnamed nodes too. A plain container adds no entry of its own, but the
            // named widgets inside it still appear in their place.
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return names;
}

// A widget without an accessible interface, or without a text one, gives an empty string. The end
// offset of text() is exclusive, so 0 to characterCount() covers the whole text.
QString AccessibleText(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    QAccessibleTextInterface* text = node ? node->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

// The form is given as a function because the parameter list is built before any test body runs.
// The test calls it after Start(), and only then is the global form pointer read.
struct ReadingCase {
    const char* name;
    std::function<TForm*()> form;
    QString caption;
    QStringList reads;
};

// GoogleTest finds this overload by the argument's type and names the case in its messages.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadingTest : public ProgramTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingTest, TheWindowReadsAsItsFormula) {
    const ReadingCase& c = GetParam();
    Start();
    TForm* form = c.form();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
    EXPECT_EQ(window->text(QAccessible::Name), c.caption);
    EXPECT_EQ(window->role(), QAccessible::Window);
    // The whole list is compared, so a missing name, an extra one or two swapped ones all fail.
    EXPECT_EQ(ReadingOrder(form), c.reads);
}

// The Parabel case uses this as it stands, and FracParabel builds on it: "numerator of " + kA2
// reads "numerator of a, the coefficient of x²".
const QString kA2 = QString::fromUtf8("a, the coefficient of x²");

// Exponents are entries of their own, so x² reads "x", "2". In the Ellipse case x²/a² therefore
// becomes "x", "2", "over", the name of a, "2", with "over" standing where the bar is, after the
// whole numerator. Two cases share the caption "Parabel", but their case names differ, as
// GoogleTest needs unique names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FormulaWindows, ReadingTest,
    ::testing::Values(ReadingCase{"Parabel",
                                  [] { return ParabelForm; },
                                  "Parabel",
                                  {"y =", kA2, "x", "2", "+", "b, the coefficient of x", "x", "+",
                                   "c, the constant term", "Draw"}},
                      ReadingCase{"FracParabel",
                                  [] { return FParabelForm; },
                                  "Parabel",
                                  {"y =", "numerator of " + kA2, "over", "denominator of " + kA2,
                                   "x", "2", "+", "numerator of b, the coefficient of x", "over",
                                   "denominator of b, the coefficient of x", "x", "+",
                                   "numerator of c, the constant term", "over",
                                   "denominator of c, the constant term", "Draw"}},
                      ReadingCase{"FracLine",
                                  [] { return FLineForm; },
                                  "Line",
                                  {"y =", "numerator of a, the slope", "over",
                                   "denominator of a, the slope", "x", "+",
                                   "numerator of b, the constant term", "over",
                                   "denominator of b, the constant term", "Draw"}},
                      ReadingCase{"Ellipse",
                                  [] { return Ellipseform; },
                                  "Ellipse",
                                  {"x", "2", "over", "a, the semi-axis along x", "2", "+", "y", "2",
                                   "over", "b, the semi-axis along y", "2", "= 1", "Draw"}}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

using MemoReadingTest = ProgramTest;

TEST_F(MemoReadingTest, TheTwoTextBoxesAreNamedAndReadTheirText) {
    Start();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1)->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(InfoForm)->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(AboutBox)->role(), QAccessible::Dialog);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(InfoForm->Memo1)->text(QAccessible::Name),
              "root reports");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(AboutBox->Memo1)->text(QAccessible::Name),
              "about Kurvix");
    // Just the start is compared, up to the version line. The empty second line shows as two line
    // breaks in a row.
    EXPECT_TRUE(AccessibleText(AboutBox->Memo1).startsWith("Kurvix\n\nVersion 1.0\n"))
        << AccessibleText(AboutBox->Memo1).toStdString();

    // x² - 3x + 2 is (x - 1)(x - 2), so the report that Draw adds must end with the roots 1 and 2.
    Choose(Form1->Parabel1);
    TypeInto(ParabelForm->Edit1, "1");
    TypeInto(ParabelForm->edit2, "-3");
    TypeInto(ParabelForm->edit3, "2");
    Click(ParabelForm->Button1);

    // What the screen reader reads is the memo's lines, the report's at the end.
    const QString text = AccessibleText(InfoForm->Memo1);
    // Compared as std::string, a mismatch is printed as readable text.
    EXPECT_EQ(text.toStdString(), InfoLines().join('\n').toStdString());
    EXPECT_TRUE(text.endsWith("\n\nroot 1: 1.00000000\nroot 2: 2.00000000")) << text.toStdString();
}

}  // namespace
