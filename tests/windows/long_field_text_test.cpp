// A pasted megabyte: the field keeps the first 32767 characters, the line edit's limit, and every
// one of them reaches the conversions. The number sits at the very end of what is kept, behind
// blanks, so losing even its last character changes the report.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/program_fixture.h"
#include "windows/form/button.h"
#include "windows/form/edit.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

constexpr int kKept = 32767;

struct LongTextCase {
    const char* name;
    QAction* TForm1::*command;
    std::function<TEntryForm*()> window;
    std::vector<std::pair<const char*, const char*>> texts;
    const char* pastedInto;  // gets its text from `texts`, padded to the limit and beyond
};

void PrintTo(const LongTextCase& c, std::ostream* out) {
    *out << c.name;
}

class LongFieldText : public ProgramTest, public ::testing::WithParamInterface<LongTextCase> {
  protected:
    // Types every text, presses "Draw" and gives the lines it added to the info window.
    QStringList Draw(TEntryForm* window) {
        const qsizetype before = InfoLines().size();
        Click(window->findChild<TButton*>("Button1"));
        return InfoLines().mid(before);
    }
};

TEST_P(LongFieldText, ReachesTheConversionsWhole) {
    const LongTextCase& c = GetParam();
    Start();
    Choose(Form1->*c.command);
    TEntryForm* window = c.window();
    QString number;
    for (const auto& [field, text] : c.texts) {
        TypeInto(window->findChild<TEdit*>(QLatin1String(field)), text);
        if (QLatin1String(field) == QLatin1String(c.pastedInto)) number = text;
    }
    const QStringList shortReport = Draw(window);
    ASSERT_EQ(shortReport.size(), 3) << shortReport.join('|').toStdString();

    const QString pasted =
        QString(kKept - number.size(), ' ') + number + QString(1 << 20, QChar('7'));
    QApplication::clipboard()->setText(pasted);
    TEdit* field = window->findChild<TEdit*>(QLatin1String(c.pastedInto));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    Flush();
    ASSERT_EQ(field->text().size(), kKept);
    ASSERT_TRUE(field->text() == pasted.left(kKept));

    EXPECT_EQ(Draw(window), shortReport);
    EXPECT_EQ(field->Color(), clWindow);
}

// Nor is a text cut at a control character: a NUL, a line break or a tab reaches the engine as
// pasted, and so do Latin-1 letters; only characters outside Latin-1 read as '?'.
class PastedText : public ProgramTest {};

TEST_F(PastedText, ControlCharactersReachTheEngineAsPasted) {
    Start();
    Choose(Form1->Parabel1);
    TEdit* field = ParabelForm->edit3;
    TypeInto(field, "9");
    QApplication::clipboard()->setText(QStringLiteral("1\n2\t3\r4") + QChar(0) +
                                       QString::fromUtf8("5\u00e9\u20acx"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    Flush();
    // Row 2 of the window's field table is edit3.
    EXPECT_EQ(ParabelForm->FieldText(2), std::string("1\n2\t3\r4\0"
                                                     "5\xe9?x",
                                                     12));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LongFieldText,
    ::testing::Values(
        // x² - 3x - 4.5: roots (3 ± √27) / 2; a kept "-4." would give 4 and -1.
        LongTextCase{"RealCoefficient",
                     &TForm1::Parabel1,
                     [] { return ParabelForm; },
                     {{"Edit1", "1"}, {"edit2", "-3"}, {"edit3", "-4.5"}},
                     "edit3"},
        // The same parabola with c = -9/2, the long text in the numerator, then the denominator,
        // which also passes the zero check only when its digit arrives.
        LongTextCase{"IntegerNumerator",
                     &TForm1::Parabel2,
                     [] { return FParabelForm; },
                     {{"Edit1", "1"},
                      {"Edit4", "1"},
                      {"edit2", "-3"},
                      {"Edit5", "1"},
                      {"edit3", "-9"},
                      {"Edit6", "2"}},
                     "edit3"},
        LongTextCase{"IntegerDenominator",
                     &TForm1::Parabel2,
                     [] { return FParabelForm; },
                     {{"Edit1", "1"},
                      {"Edit4", "1"},
                      {"edit2", "-3"},
                      {"Edit5", "1"},
                      {"edit3", "-9"},
                      {"Edit6", "2"}},
                     "Edit6"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
