/*
 * Runs the real program inside a test and drives it with simulated keys, clicks and menu commands.
 * SetUp makes the application, and Start, called once by the test, creates the windows and shows
 * the main one; the other helpers rely on that. Each input helper flushes the event queue before
 * it returns, so a test can check the result at once.
 */
#include "tests/windows/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include "app/startup.h"
#include "tests/support/events.h"
#include "windows/form/edit.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/parabel.h"

void ProgramTest::SetUp() {
    application_ = std::make_unique<TApplication>();
}

void ProgramTest::TearDown() {
    application_.reset();
    // Flushing after the application is gone keeps leftover events from reaching the next test.
    Flush();
}

void ProgramTest::Start(const std::function<void()>& beforeRun) {
    ASSERT_FALSE(started_);
    started_ = true;
    kurvix::StartUp(*application_);
    // The hook runs when the windows exist but the main one is not yet shown, which is the moment
    // to change what its show handler reads.
    if (beforeRun) beforeRun();
    application_->ShowMainForm();
    Flush();
}

void ProgramTest::Flush() {
    kurvix::test::FlushEvents();
}

void ProgramTest::Choose(QAction* command) {
    // The action is triggered directly, without opening a menu.
    command->trigger();
    Flush();
}

void ProgramTest::TypeInto(TEdit* field, const QString& text) {
    // As a user would, bring the field's window to the front first.
    if (QApplication::activeWindow() != field->window()) {
        field->window()->activateWindow();
        Flush();
    }
    // A line edit selects its whole text when focused by Tab, so the typing replaces the old text.
    field->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focused(), field);
    TypeAtFocus(text);
}

void ProgramTest::TypeAtFocus(const QString& text) {
    QTest::keyClicks(Focused(), text);
    Flush();
}

void ProgramTest::KeyAtFocus(int key) {
    QTest::keyClick(Focused(), Qt::Key(key));
    Flush();
}

void ProgramTest::Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    Flush();
}

void ProgramTest::DrawParabolas(const std::vector<std::array<const char*, 3>>& parabolas) {
    for (const auto& [a, b, c] : parabolas) {
        TypeInto(ParabelForm->Edit1, a);
        TypeInto(ParabelForm->edit2, b);
        TypeInto(ParabelForm->edit3, c);
        Click(ParabelForm->Button1);
        // "Draw" can bring the info window to the front, so the parabola window is activated
        // again, also after the last parabola.
        ParabelForm->activateWindow();
        Flush();
    }
}

std::vector<TForm*> ProgramTest::VisibleForms() {
    std::vector<TForm*> visible;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        auto* form = dynamic_cast<TForm*>(window);
        EXPECT_NE(form, nullptr) << "a window that is not one of the program's";
        visible.push_back(form);
    }
    return visible;
}

std::uint32_t ProgramTest::Pixel(int x, int y) {
    return Form1->Canvas().Pixel(x, y) & 0xFFFFFFu;
}

bool ProgramTest::AnyInRow(int y, int fromX, int toX, kurvix::Color color) {
    // Both ends belong to the range, and one with fromX above toX gives false.
    for (int x = fromX; x <= toX; ++x)
        if (IsColor(x, y, color)) return true;
    return false;
}

QStringList ProgramTest::InfoLines() {
    return InfoForm->Memo1->Lines().Strings();
}

QWidget* ProgramTest::Focused() {
    return QApplication::focusWidget();
}
