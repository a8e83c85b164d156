/*
 * Lays out a single row whose boxes 0, 1 and 2 take the coefficients from the highest power down
 * to the constant.
 */
#include "windows/parabel.h"

TParabelForm* ParabelForm = nullptr;

TParabelForm::TParabelForm()
    : TEntryForm(kurvix::EntryWindow::Parabel, QStringLiteral("Parabel"), 120, {278, 55}, 13) {
    setObjectName(QStringLiteral("ParabelForm"));
    LayOut({
        Symbol(Label6, "Label6", {9, 18}, "y =", kArial20),
        Field(Edit1, 0, {48, 16, 25, 24}),
        Symbol(Label3, "Label3", {80, 17}, "x", kSansSerif20),
        Symbol(Label1, "Label1", {90, 8}, "2", kSansSerif18),
        Symbol(Label2, "Label2", {105, 17}, "+", kSansSerif20),
        Field(edit2, 1, {120, 16, 24, 24}),
        Symbol(Label4, "Label4", {153, 17}, "x", kSansSerif20),
        Symbol(Label5, "Label5", {169, 17}, "+", kSansSerif20),
        Field(edit3, 2, {184, 16, 24, 24}),
        Draw(Button1, {224, 16, 49, 25}),
    });
    // Tab follows the row from left to right and ends at the button, which here comes after every
    // box.
    SetTabOrder({Edit1, edit2, edit3, Button1});
}
