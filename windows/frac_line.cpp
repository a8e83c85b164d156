/*
 * Lays out the window for a line with fractional coefficients and sends each change of a
 * denominator box to the zero check. LayOut has to come first, because the tab order and the
 * change handlers use the control pointers it fills.
 */
#include "windows/frac_line.h"

TFLineForm* FLineForm = nullptr;

TFLineForm::TFLineForm()
    : TEntryForm(kurvix::EntryWindow::FracLine, QStringLiteral("Line"), 120, {208, 70}, 13) {
    setObjectName(QStringLiteral("FLineForm"));
    LayOut({
        Symbol(Label6, "Label6", {9, 26}, "y =", kArial20),
        Field(Edit1, 0, {48, 9, 24, 24}),
        Bar(Label4, "Label4", {46, 22}),
        Field(Edit3, 2, {48, 41, 24, 24}),
        Symbol(Label3, "Label3", {80, 25}, "x", kSansSerif20),
        Symbol(Label2, "Label2", {95, 25}, "+", kSansSerif20),
        Field(edit2, 1, {112, 9, 24, 24}),
        Bar(Label1, "Label1", {110, 22}),
        Field(Edit4, 3, {112, 41, 24, 24}),
        Draw(Button1, {153, 25, 48, 24}),
    });
    // Tab crosses the numerators (boxes 0 and 1) to the button before it reaches the denominators
    // (2 and 3).
    SetTabOrder({Edit1, edit2, Button1, Edit3, Edit4});
    OnChange(Edit3, [this] { Edit3Change(); });
    OnChange(Edit4, [this] { Edit4Change(); });
}

void TFLineForm::Edit3Change() {
    ShowZeroCheck(*Edit3);
}
void TFLineForm::Edit4Change() {
    ShowZeroCheck(*Edit4);
}
