#pragma once
// What the five coefficient entry windows share: a small tool window laid out as its formula,
// with an edit box in the place of every coefficient, the formula's symbols as labels, and a
// "Draw" button that hands the window to the plot engine.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/figures.h"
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
    // A font of the formula's symbols: the designed face and character height (design pixels).
    struct SymbolFont {
        std::string_view face;
        int height;
    };
    static constexpr SymbolFont kArial20{"Arial", 20};
    static constexpr SymbolFont kSansSerif20{"MS Sans Serif", 20};
    static constexpr SymbolFont kSansSerif18{"MS Sans Serif", 18};
    static constexpr SymbolFont kSansSerif16{"MS Sans Serif", 16};
    static constexpr SymbolFont kSansSerif15{"MS Sans Serif", 15};

    // One control of the window, at its designed place, and the member that holds it.
    struct FormulaPart {
        enum class Kind { Symbol, Bar, Field, Draw };
        Kind kind;
        TLabel** label = nullptr;  // a symbol or a bar
        TEdit** field = nullptr;
        TButton** draw = nullptr;
        const char* name = nullptr;     // a label's; a field has the name of its row
        const char* caption = nullptr;  // a symbol's
        SymbolFont font{};              // a symbol's
        std::size_t row = 0;            // a field's row in the window's field table
        QRect design;                   // a label's top-left corner; a field's or a button's bounds
    };
    // A symbol of the formula, black, in a font of its own.
    static FormulaPart Symbol(TLabel*& label, const char* name, QPoint design, const char* caption,
                              SymbolFont font);
    // A fraction bar: a row of underscores in the window font, shown in the gap between a
    // numerator box and its denominator box. Assistive technology reads it as "over".
    static FormulaPart Bar(TLabel*& label, const char* name, QPoint design);
    // The edit box of a row of this window's field table; its name, text and accessible name
    // come with the row.
    static FormulaPart Field(TEdit*& field, std::size_t row, QRect design);
    // "Draw", which hands the window to the draw target.
    static FormulaPart Draw(TButton*& button, QRect design);

    // `windowFontHeight` is the height of the window font in design pixels at `designPpi`.
    TEntryForm(kurvix::EntryWindow window, const QString& caption, int designPpi,
               QSize designClientSize, int windowFontHeight);

    // Builds the window's controls from its layout table, in the formula's order: the order
    // in which they stack and are read out.
    void LayOut(std::initializer_list<FormulaPart> parts);
    // Runs `handler` on every change of the field's text (OnChange).
    void OnChange(TEdit* field, std::function<void()> handler);
    // The colour of a guarded field while it is typed into: the window colour when it passes
    // the zero check, red when it is refused.
    static void ShowZeroCheck(TEdit& field);

  private:
    TLabel* AddSymbol(const FormulaPart& part);
    TLabel* AddBar(const FormulaPart& part);
    TEdit* AddEdit(const FormulaPart& part);
    TButton* AddDrawButton(const FormulaPart& part);
    // Controls are read out in the order they are added, which is the formula's order.
    template <typename Control>
    Control* Read(Control* control);

    kurvix::EntryWindow window_;
    std::vector<QWidget*> readingOrder_;
    std::vector<TEdit*> fields_;  // one a row of the window's field table
};
