// Typing into the entry windows: the zero check colours the guarded fields as they change, the
// focus follows the tab order, and Enter in a field never draws.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <map>
#include <ostream>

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

// The colour the field shows most inside its frame: its face, around the text.
std::uint32_t ShownFace(TEdit* field) {
    // Grabbing paints the field afresh, so the count is taken from the painted colour and not from
    // the Color property.
    const QImage shown = field->grab().toImage();
    std::map<std::uint32_t, int> count;
    // Three pixels are left out on every side to skip the frame, so a field must be larger than 6
    // by 6 pixels for anything to be counted. The mask drops the alpha byte, which leaves a value
    // comparable with a Color.
    for (int y = 3; y < shown.height() - 3; ++y)
        for (int x = 3; x < shown.width() - 3; ++x) ++count[shown.pixel(x, y) & 0xFFFFFFu];
    // The map is sorted by colour and max_element returns the first of equal counts, so a tie goes
    // to the lower colour value.
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The command is a member pointer and the window a function because the table is built before
// SetUp has made an application. Both are resolved against the running program inside the test.
struct TypingCase {
    const char* name;
    QAction* TForm1::*command;
    std::function<TEntryForm*()> window;
    const char* field;
    const char* typed;
    Color colour;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

class TypingTest : public ProgramTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, EachChangeColoursOnlyAGuardedField) {
    Start();
    Choose(Form1->*GetParam().command);
    // The lookup by object name is case-sensitive, and the tables use both "Edit2" and "edit2", so
    // the spelling must match exactly.
    TEdit* field = GetParam().window()->findChild<TEdit*>(GetParam().field);
    ASSERT_NE(field, nullptr);

    // Entered by keyboard, the field's text is selected and the typing replaces it.
    TypeInto(field, GetParam().typed);
    // An empty text sends no keys at all, so Backspace deletes the selected old text to reach the
    // empty field.
    if (QString(GetParam().typed).isEmpty()) KeyAtFocus(Qt::Key_Backspace);

    EXPECT_EQ(field->text(), GetParam().typed);
    EXPECT_EQ(field->Color(), GetParam().colour);
    // The property and the painted face are checked separately: a colour that is stored but not
    // painted would pass the line above and fail here.
    EXPECT_EQ(ShownFace(field), std::uint32_t(GetParam().colour));
    EXPECT_EQ(Form1->Plot().Figure(), fkNone);
}

// The denominator cases fit a check on the leading whole number: "0.5" gives 0 and "-" gives none,
// both red, while "1.5" gives 1 and "3x" gives 3, both in the window colour. The last two cases
// put a zero and plain letters into unguarded fields, which keep the window colour.
INSTANTIATE_TEST_SUITE_P(
    GuardedAndUnguarded, TypingTest,
    ::testing::Values(TypingCase{"DenominatorZero", &TForm1::Parabel2, [] { return FParabelForm; },
                                 "Edit5", "0", clRed},
                      TypingCase{"DenominatorTwo", &TForm1::Parabel2, [] { return FParabelForm; },
                                 "Edit5", "2", clWindow},
                      TypingCase{"DenominatorHalf", &TForm1::Parabel2, [] { return FParabelForm; },
                                 "Edit4", "0.5", clRed},
                      TypingCase{"DenominatorOneAndAHalf", &TForm1::Parabel2,
                                 [] { return FParabelForm; }, "Edit6", "1.5", clWindow},
                      TypingCase{"DenominatorMinusAlone", &TForm1::Line2, [] { return FLineForm; },
                                 "Edit3", "-", clRed},
                      TypingCase{"DenominatorNumberThenLetters", &TForm1::Line2,
                                 [] { return FLineForm; }, "Edit4", "3x", clWindow},
                      TypingCase{"SemiAxisEmpty", &TForm1::Ellipse1, [] { return Ellipseform; },
                                 "Edit2", "", clRed},
                      TypingCase{"SemiAxisNegative", &TForm1::Ellipse1, [] { return Ellipseform; },
                                 "Edit1", "-2", clWindow},
                      TypingCase{"NumeratorZeroIsNotChecked", &TForm1::Parabel2,
                                 [] { return FParabelForm; }, "edit2", "0", clWindow},
                      TypingCase{"DecimalFieldIsNotChecked", &TForm1::Parabel1,
                                 [] { return ParabelForm; }, "Edit1", "abc", clWindow}),
    [](const auto& info) { return std::string(info.param.name); });

using EntryFieldsTest = ProgramTest;

// Both changes go into the same field, so a check that could turn a field red but not back again
// would fail here.
TEST_F(EntryFieldsTest, ARefusedFieldTurnsBackWhenItsTextIsAcceptedAgain) {
    Start();
    Choose(Form1->Parabel2);
    TypeInto(FParabelForm->Edit5, "0");
    ASSERT_EQ(FParabelForm->Edit5->Color(), clRed);
    ASSERT_EQ(ShownFace(FParabelForm->Edit5), std::uint32_t(clRed));
    TypeInto(FParabelForm->Edit5, "2");
    EXPECT_EQ(FParabelForm->Edit5->Color(), clWindow);
    EXPECT_EQ(ShownFace(FParabelForm->Edit5), std::uint32_t(clWindow));
}

// The order holds object names, starting with the control that has the focus on first activation
// and going on with one name for each Tab press.
struct TabOrderCase {
    const char* name;
    QAction* TForm1::*command;
    std::function<TEntryForm*()> window;
    std::vector<const char*> order;
};

void PrintTo(const TabOrderCase& c, std::ostream* out) {
    *out << c.name;
}

class TabOrderTest : public ProgramTest, public ::testing::WithParamInterface<TabOrderCase> {};

TEST_P(TabOrderTest, TheFirstActivationFocusesTheFirstControlAndTabFollowsTheOrder) {
    Start();
    Choose(Form1->*GetParam().command);
    TEntryForm* window = GetParam().window();
    // Tab is sent to whichever widget has the focus, so the entry window must be the active one
    // before its order can be walked.
    ASSERT_EQ(QApplication::activeWindow(), window);

    const auto& order = GetParam().order;
    // The loop takes one step more than there are controls. For the three of the line window,
    // steps 0 to 3 expect Edit1, edit2, Button1 and then Edit1 again.
    for (std::size_t step = 0; step <= order.size(); ++step) {
        const char* expected = order[step % order.size()];  // Tab wraps round
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Focused()->objectName(), expected) << "after " << step << " Tab presses";
        // Only edits have a text to select; the cast gives null for a button, which is then
        // checked by name alone.
        if (auto* edit = dynamic_cast<TEdit*>(Focused())) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        KeyAtFocus(Qt::Key_Tab);
    }
}

// The order does not follow the numbers in the names: the fraction windows reach Button1 before
// their denominator fields, and the ellipse window starts with Edit2.
INSTANTIATE_TEST_SUITE_P(
    EveryEntryWindow, TabOrderTest,
    ::testing::Values(
        TabOrderCase{"Parabel",
                     &TForm1::Parabel1,
                     [] { return ParabelForm; },
                     {"Edit1", "edit2", "edit3", "Button1"}},
        TabOrderCase{"FracParabel",
                     &TForm1::Parabel2,
                     [] { return FParabelForm; },
                     {"Edit1", "edit2", "edit3", "Button1", "Edit4", "Edit5", "Edit6"}},
        TabOrderCase{
            "Line", &TForm1::Line1, [] { return Lineform; }, {"Edit1", "edit2", "Button1"}},
        TabOrderCase{"FracLine",
                     &TForm1::Line2,
                     [] { return FLineForm; },
                     {"Edit1", "edit2", "Button1", "Edit3", "Edit4"}},
        TabOrderCase{"Ellipse",
                     &TForm1::Ellipse1,
                     [] { return Ellipseform; },
                     {"Edit2", "Edit1", "Button1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryFieldsTest, ALaterActivationGivesTheFocusBackToTheLastControlWithItsTextSelected) {
    Start();
    Choose(Form1->Parabel1);
    KeyAtFocus(Qt::Key_Tab);
    ASSERT_EQ(Focused(), ParabelForm->edit2);
    // Clearing the selection first means that the one found at the end can only come from the
    // reactivation.
    ParabelForm->edit2->deselect();

    // Each activation is flushed on its own, so the window really loses the activation before it
    // gets it back.
    Form1->activateWindow();
    Flush();
    ParabelForm->activateWindow();
    Flush();

    EXPECT_EQ(Focused(), ParabelForm->edit2);
    EXPECT_EQ(ParabelForm->edit2->selectedText(), ParabelForm->edit2->text());
}

TEST_F(EntryFieldsTest, EnterInAFieldDoesNotDrawButEnterOrSpaceOnTheFocusedButtonDoes) {
    Start();
    Choose(Form1->Line1);
    KeyAtFocus(Qt::Key_Return);
    EXPECT_EQ(Form1->Plot().Figure(), fkNone);

    // The focus is set directly, because a mouse click on the button would already draw.
    Lineform->Button1->setFocus(Qt::TabFocusReason);
    KeyAtFocus(Qt::Key_Return);
    EXPECT_EQ(Form1->Plot().Figure(), fkLine);

    // The figure is still fkLine from the step before, so fkParabola below can only come from the
    // Space key.
    Choose(Form1->Parabel1);
    ParabelForm->Button1->setFocus(Qt::TabFocusReason);
    KeyAtFocus(Qt::Key_Space);
    EXPECT_EQ(Form1->Plot().Figure(), fkParabola);
}

}  // namespace
