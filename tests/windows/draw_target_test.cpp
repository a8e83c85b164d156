// "Draw" of an entry window hands the window to the draw target it was given, and to nothing
// else: the entry windows work without the main window.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/events.h"
#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/line.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

// The defaulted comparison compares the address in actions, not what it points to. Two presses are
// equal only if they come from the same window object.
struct Press {
    EntryWindow window;
    const EntryWindowActions* actions;
    bool operator==(const Press&) const = default;
};

// It keeps the address and calls nothing on the window, so a recorded press means something only
// while that form is alive.
class RecordingTarget final : public DrawTarget {
  public:
    void PressDraw(EntryWindow window, EntryWindowActions& actions) override {
        presses.push_back({window, &actions});
    }
    std::vector<Press> presses;
};

// make builds the window inside the loop, and the unique_ptr destroys it at the end of the same
// pass, so no case sees another's form.
struct TargetCase {
    EntryWindow window;
    std::function<std::unique_ptr<TEntryForm>()> make;
};

TEST(DrawTargetTest, DrawHandsItsOwnWindowToTheTargetAndToNothingWithoutOne) {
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

        RecordingTarget target;
        TEntryForm::SetDrawTarget(&target);
        QTest::mouseClick(draw, Qt::LeftButton);
        // The target is shared by all entry forms and lives on this pass's stack, so it must be
        // unset before the pass ends. The second click then has no target to reach.
        TEntryForm::SetDrawTarget(nullptr);
        QTest::mouseClick(draw, Qt::LeftButton);
        test::FlushEvents();

        // Exactly one press is expected from two clicks: the first recorded, the second not.
        EXPECT_EQ(target.presses, (std::vector<Press>{{c.window, form.get()}}));
    }
}

}  // namespace
