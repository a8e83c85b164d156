#pragma once
// The program started as its entry starts it, with the event loop replaced by explicit flushes,
// and the few things the tests do to it: choose menu commands, type into the focused control,
// press buttons, read the drawing surface.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/canvas/canvas.h"
#include "windows/form/application.h"

class QAction;
class QWidget;
class TEdit;
class TForm;

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; `beforeRun` runs after the windows are created, before Form1 is shown.
    void Start(const std::function<void()>& beforeRun = {});
    // Handles everything that is pending: posted events and repaints.
    static void Flush();

    static void Choose(QAction* command);
    // Moves the focus to the field as the keyboard does, then types at the focused control.
    static void TypeInto(TEdit* field, const QString& text);
    static void TypeAtFocus(const QString& text);
    static void KeyAtFocus(int key);
    static void Click(QWidget* widget);
    // In the open "Parabel" window: each a, b, c typed and drawn, one after the other.
    static void DrawParabolas(const std::vector<std::array<const char*, 3>>& parabolas);

    static std::vector<TForm*> VisibleForms();
    // The plot surface's pixel, 0xRRGGBB.
    static std::uint32_t Pixel(int x, int y);
    static bool IsColor(int x, int y, kurvix::Color color) {
        return Pixel(x, y) == std::uint32_t(color);
    }
    // Whether a pixel of that colour lies in row y between the columns (inclusive).
    static bool AnyInRow(int y, int fromX, int toX, kurvix::Color color);
    static QStringList InfoLines();
    static QWidget* Focused();

  private:
    std::unique_ptr<TApplication> application_;
    bool started_ = false;
};
