// "Draw" of an entry window hands the window and its texts to the draw target it was given, and
// to nothing else: the entry windows work without the main window.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/support/events.h"
#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

// Follows a click on Button1 to the draw target, for five entry windows in turn. Each round builds
// one window, changes its last field, clicks once with a recording target set and once with none,
// then compares the recorded calls with a single expected one. The target is set on the class, not
// on the form, so a round has to clear it before its local target goes out of scope.
struct Press {
    EntryWindow window;
    std::vector<std::string> texts;
    const EntryWindowActions* actions;
    bool operator==(const Press&) const = default;
};

class RecordingTarget final : public DrawTarget {
  public:
    void PressDraw(EntryWindow window, std::span<const std::string> texts,
                   EntryWindowActions& actions) override {
        // The span only views the caller's strings, so they are copied to outlive the call. The
        // actions are kept as an address: equality then asks for the very same form, not a similar
        // one.
        presses.push_back({window, {texts.begin(), texts.end()}, &actions});
    }
    std::vector<Press> presses;
};

struct TargetCase {
    EntryWindow window;
    std::function<std::unique_ptr<TEntryForm>()> make;
};

TEST(DrawTargetTest, DrawHandsItsOwnWindowAndTextsToTheTargetAndToNothingWithoutOne) {
    const TargetCase cases[] = {
        {EntryWindow::Parabel, [] { return std::make_unique<TParabelForm>(); }},
        {EntryWindow::FracParabel, [] { return std::make_unique<TFParabelForm>(); }},
        {EntryWindow::Line, [] { return std::make_unique<TLineform>(); }},
        {EntryWindow::FracLine, [] { return std::make_unique<TFLineForm>(); }},
        {EntryWindow::Ellipse, [] { return std::make_unique<TEllipseform>(); }},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(int(c.window));
        const std::unique_ptr<TEntryForm> form = c.make();
        form->SetVisible(true);
        auto* draw = form->findChild<QWidget*>(QStringLiteral("Button1"));
        ASSERT_NE(draw, nullptr);

        form->Field(FieldsOf(c.window).size() - 1)->setText(QStringLiteral("17"));
        RecordingTarget target;
        TEntryForm::SetDrawTarget(&target);
        QTest::mouseClick(draw, Qt::LeftButton);
        TEntryForm::SetDrawTarget(nullptr);
        // This click must leave no trace: a second entry in presses would break the comparison
        // with a one-element vector.
        QTest::mouseClick(draw, Qt::LeftButton);
        test::FlushEvents();

        // The texts as typed, in reading order: the last field's text is its own.
        std::vector<std::string> texts;
        // The untouched fields must arrive with their initial texts.
        for (const EntryField& field : FieldsOf(c.window)) texts.emplace_back(field.initialText);
        texts.back() = "17";
        EXPECT_EQ(target.presses, (std::vector<Press>{{c.window, texts, form.get()}}));
    }
}

}  // namespace
