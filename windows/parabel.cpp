#include "windows/parabel.h"

TParabelForm* ParabelForm = nullptr;

TParabelForm::TParabelForm()
    : TEntryForm(kurvix::EntryWindow::Parabel, QStringLiteral("Parabel"), 120, {278, 55}, 13) {
    setObjectName(QStringLiteral("ParabelForm"));
    Label6 = AddSymbol(QStringLiteral("Label6"), {9, 18}, QStringLiteral("y ="), "Arial", 20);
    Edit1 = AddEdit(0, {48, 16, 25, 24});
    Label3 =
        AddSymbol(QStringLiteral("Label3"), {80, 17}, QStringLiteral("x"), "MS Sans Serif", 20);
    Label1 = AddSymbol(QStringLiteral("Label1"), {90, 8}, QStringLiteral("2"), "MS Sans Serif", 18);
    Label2 =
        AddSymbol(QStringLiteral("Label2"), {105, 17}, QStringLiteral("+"), "MS Sans Serif", 20);
    edit2 = AddEdit(1, {120, 16, 24, 24});
    Label4 =
        AddSymbol(QStringLiteral("Label4"), {153, 17}, QStringLiteral("x"), "MS Sans Serif", 20);
    Label5 =
        AddSymbol(QStringLiteral("Label5"), {169, 17}, QStringLiteral("+"), "MS Sans Serif", 20);
    edit3 = AddEdit(2, {184, 16, 24, 24});
    Button1 = AddDrawButton({224, 16, 49, 25});
    SetTabOrder({Edit1, edit2, edit3, Button1});
}
