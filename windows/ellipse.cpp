#include "windows/ellipse.h"

TEllipseform* Ellipseform = nullptr;

TEllipseform::TEllipseform()
    : TEntryForm(kurvix::EntryWindow::Ellipse, QStringLiteral("Ellipse"), 96, {163, 71}, 10) {
    setObjectName(QStringLiteral("Ellipseform"));
    Label5 =
        AddSymbol(QStringLiteral("Label5"), {13, 14}, QStringLiteral("x"), "MS Sans Serif", 16);
    Label6 = AddSymbol(QStringLiteral("Label6"), {21, 7}, QStringLiteral("2"), "MS Sans Serif", 15);
    Label4 = AddBar(QStringLiteral("Label4"), {4, 28});
    Edit1 = AddEdit(0, {7, 46, 20, 24});
    Label1 =
        AddSymbol(QStringLiteral("Label1"), {28, 39}, QStringLiteral("2"), "MS Sans Serif", 15);
    Label10 =
        AddSymbol(QStringLiteral("Label10"), {36, 28}, QStringLiteral("+"), "MS Sans Serif", 16);
    Label8 =
        AddSymbol(QStringLiteral("Label8"), {59, 13}, QStringLiteral("y"), "MS Sans Serif", 16);
    Label7 = AddSymbol(QStringLiteral("Label7"), {67, 7}, QStringLiteral("2"), "MS Sans Serif", 15);
    Label3 = AddBar(QStringLiteral("Label3"), {50, 28});
    Edit2 = AddEdit(1, {52, 46, 20, 24});
    Label2 =
        AddSymbol(QStringLiteral("Label2"), {73, 39}, QStringLiteral("2"), "MS Sans Serif", 15);
    Label9 =
        AddSymbol(QStringLiteral("Label9"), {85, 28}, QStringLiteral("= 1"), "MS Sans Serif", 16);
    Button1 = AddDrawButton({117, 26, 40, 20});
    // b before a.
    SetTabOrder({Edit2, Edit1, Button1});
    OnChange(Edit1, [this] { Edit1Change(); });
    OnChange(Edit2, [this] { Edit2Change(); });
}

void TEllipseform::Edit1Change() {
    ShowZeroCheck(*Edit1);
}
void TEllipseform::Edit2Change() {
    ShowZeroCheck(*Edit2);
}
