/*
 * Lays out three fractions, each a numerator box above its denominator box at the same left edge,
 * and passes a changed denominator to the zero check. Numerators are boxes 0 to 2 and denominators
 * 3 to 5, so a denominator's number is its numerator's plus 3: edit2 is 1 and Edit5 below it is 4.
 */
#include "windows/frac_parabel.h"

TFParabelForm* FParabelForm = nullptr;

TFParabelForm::TFParabelForm()
    : TEntryForm(kurvix::EntryWindow::FracParabel, QStringLiteral("Parabel"), 120, {277, 82}, 13) {
    setObjectName(QStringLiteral("FParabelForm"));
    LayOut({
        Symbol(Label6, "Label6", {9, 31}, "y =", kArial20),
        Field(Edit1, 0, {49, 10, 24, 24}),
        Bar(Label7, "Label7", {48, 23}),
        Field(Edit4, 3, {49, 41, 24, 24}),
        Symbol(Label3, "Label3", {80, 26}, "x", kSansSerif20),
        Symbol(Label1, "Label1", {90, 22}, "2", kSansSerif18),
        Symbol(Label2, "Label2", {105, 26}, "+", kSansSerif20),
        Field(edit2, 1, {118, 10, 24, 24}),
        Bar(Label8, "Label8", {117, 23}),
        Field(Edit5, 4, {118, 41, 24, 24}),
        Symbol(Label4, "Label4", {153, 26}, "x", kSansSerif20),
        Symbol(Label5, "Label5", {169, 26}, "+", kSansSerif20),
        Field(edit3, 2, {187, 10, 24, 24}),
        Bar(Label9, "Label9", {184, 23}),
        Field(Edit6, 5, {187, 41, 24, 24}),
        Draw(Button1, {226, 30, 50, 24}),
    });
    // Tab goes through the numerators to the button and only then to the denominators.
    SetTabOrder({Edit1, edit2, edit3, Button1, Edit4, Edit5, Edit6});
    OnChange(Edit4, [this] { Edit4Change(); });
    OnChange(Edit5, [this] { Edit5Change(); });
    OnChange(Edit6, [this] { Edit6Change(); });
}

void TFParabelForm::Edit4Change() {
    ShowZeroCheck(*Edit4);
}
void TFParabelForm::Edit5Change() {
    ShowZeroCheck(*Edit5);
}
void TFParabelForm::Edit6Change() {
    ShowZeroCheck(*Edit6);
}
