#pragma once
// What the five coefficient entry windows share: a small tool window laid out as its formula,
// with an edit box in the place of every coefficient, the formula's symbols as labels, and a
// "Draw" button that hands the window to the plot engine.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/entry_windows.h"
#include "engine/plot/plot_ports.h"
#include "windows/draw_target.h"
#include "windows/form/button.h"
#include "windows/form/edit.h"
#include "windows/form/form.h"
#include "windows/form/label.h"

class TEntryForm : public TForm, public kurvix::EntryWindowActions {
  public:
    ~TEntryForm() override;

    // The entry window constructed for `window`, while it exists; otherwise nullptr.
    static TEntryForm* Of(kurvix::EntryWindow window);
    // What "Draw" of every entry window hands its window to (the main window); with none, "Draw"
    // does nothing.
    static void SetDrawTarget(kurvix::DrawTarget* target);

    kurvix::EntryWindow Window() const { return window_; }
    // The edit box of a row of the window's field table.
    TEdit* Field(std::size_t row) const { return fields_[row]; }
    std::string FieldText(std::size_t row) const;

    // "Draw": the zero checks, then the figure, in this window's own order of steps.
    void Button1Click();

    // A field refused by "Draw" turns red.
    void RefuseField(std::size_t row) override;
    // Hides the info window and shows it again: it comes up in front, active.
    void BringUpInfo() override;

  protected:
    // `windowFontHeight` is the height of the window font in design pixels at `designPpi`.
    TEntryForm(kurvix::EntryWindow window, const QString& caption, int designPpi,
               QSize designClientSize, int windowFontHeight);

    // A symbol of the formula, black, in a font of its own.
    TLabel* AddSymbol(const QString& name, QPoint designPosition, const QString& caption,
                      std::string_view face, int designHeight);
    // A fraction bar: a row of underscores in the window font, shown in the gap between a
    // numerator box and its denominator box. Assistive technology reads it as "over".
    TLabel* AddBar(const QString& name, QPoint designPosition);
    // The edit box of a row of this window's field table; its name, text and accessible name
    // come with the row.
    TEdit* AddEdit(std::size_t row, QRect designBounds);
    TButton* AddDrawButton(QRect designBounds);
    // Runs `handler` on every change of the field's text (OnChange).
    void OnChange(TEdit* field, std::function<void()> handler);
    // The colour of a guarded field while it is typed into: the window colour when it passes
    // the zero check, red when it is refused.
    static void ShowZeroCheck(TEdit& field);

  private:
    // Controls are read out in the order they are added, which is the formula's order.
    template <typename Control>
    Control* Read(Control* control);

    kurvix::EntryWindow window_;
    std::vector<QWidget*> readingOrder_;
    std::vector<TEdit*> fields_;  // one a row of the window's field table
};
