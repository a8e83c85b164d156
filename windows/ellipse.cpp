/*
 * Lays out the ellipse equation as a table of symbols, bars and edit boxes, and recolours a box
 * whenever its text changes. The table's order is the order in which the window is read out, while
 * the Tab key follows an order of its own.
 */
#include "windows/ellipse.h"

TEllipseform* Ellipseform = nullptr;

TEllipseform::TEllipseform()
    : TEntryForm(kurvix::EntryWindow::Ellipse, QStringLiteral("Ellipse"), 96, {163, 71}, 10) {
    setObjectName(QStringLiteral("Ellipseform"));
    LayOut({
        Symbol(Label5, "Label5", {13, 14}, "x", kSansSerif16),
        Symbol(Label6, "Label6", {21, 7}, "2", kSansSerif15),
        Bar(Label4, "Label4", {4, 28}),
        Field(Edit1, 0, {7, 46, 20, 24}),
        Symbol(Label1, "Label1", {28, 39}, "2", kSansSerif15),
        Symbol(Label10, "Label10", {36, 28}, "+", kSansSerif16),
        Symbol(Label8, "Label8", {59, 13}, "y", kSansSerif16),
        Symbol(Label7, "Label7", {67, 7}, "2", kSansSerif15),
        Bar(Label3, "Label3", {50, 28}),
        Field(Edit2, 1, {52, 46, 20, 24}),
        Symbol(Label2, "Label2", {73, 39}, "2", kSansSerif15),
        Symbol(Label9, "Label9", {85, 28}, "= 1", kSansSerif16),
        Draw(Button1, {117, 26, 40, 20}),
    });
    // b before a.
    SetTabOrder({Edit2, Edit1, Button1});
    // Connected after LayOut, which is what sets Edit1 and Edit2. The boxes already hold their
    // initial texts by then, so those do not run the handlers.
    OnChange(Edit1, [this] { Edit1Change(); });
    OnChange(Edit2, [this] { Edit2Change(); });
}

void TEllipseform::Edit1Change() {
    ShowZeroCheck(*Edit1);
}
void TEllipseform::Edit2Change() {
    ShowZeroCheck(*Edit2);
}
