/*
 * Lays out a single row with box 0 for the factor of x and box 1 for the constant; with no
 * denominators, it needs no change handlers.
 */
#include "windows/line.h"

TLineform* Lineform = nullptr;

TLineform::TLineform()
    : TEntryForm(kurvix::EntryWindow::Line, QStringLiteral("Line"), 120, {214, 54}, 13) {
    setObjectName(QStringLiteral("Lineform"));
    LayOut({
        Symbol(Label6, "Label6", {9, 18}, "y =", kArial20),
        Field(Edit1, 0, {48, 16, 25, 24}),
        Symbol(Label3, "Label3", {80, 17}, "x", kSansSerif20),
        Symbol(Label2, "Label2", {97, 17}, "+", kSansSerif20),
        Field(edit2, 1, {120, 16, 24, 24}),
        Draw(Button1, {160, 16, 49, 25}),
    });
    SetTabOrder({Edit1, edit2, Button1});
}
