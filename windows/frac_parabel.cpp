#include "windows/frac_parabel.h"

TFParabelForm* FParabelForm = nullptr;

TFParabelForm::TFParabelForm()
    : TEntryForm(kurvix::EntryWindow::FracParabel, QStringLiteral("Parabel"), 120, {277, 82}, 13) {
    setObjectName(QStringLiteral("FParabelForm"));
    Label6 = AddSymbol(QStringLiteral("Label6"), {9, 31}, QStringLiteral("y ="), "Arial", 20);
    Edit1 = AddEdit(0, {49, 10, 24, 24});
    Label7 = AddBar(QStringLiteral("Label7"), {48, 23});
    Edit4 = AddEdit(3, {49, 41, 24, 24});
    Label3 =
        AddSymbol(QStringLiteral("Label3"), {80, 26}, QStringLiteral("x"), "MS Sans Serif", 20);
    Label1 =
        AddSymbol(QStringLiteral("Label1"), {90, 22}, QStringLiteral("2"), "MS Sans Serif", 18);
    Label2 =
        AddSymbol(QStringLiteral("Label2"), {105, 26}, QStringLiteral("+"), "MS Sans Serif", 20);
    edit2 = AddEdit(1, {118, 10, 24, 24});
    Label8 = AddBar(QStringLiteral("Label8"), {117, 23});
    Edit5 = AddEdit(4, {118, 41, 24, 24});
    Label4 =
        AddSymbol(QStringLiteral("Label4"), {153, 26}, QStringLiteral("x"), "MS Sans Serif", 20);
    Label5 =
        AddSymbol(QStringLiteral("Label5"), {169, 26}, QStringLiteral("+"), "MS Sans Serif", 20);
    edit3 = AddEdit(2, {187, 10, 24, 24});
    Label9 = AddBar(QStringLiteral("Label9"), {184, 23});
    Edit6 = AddEdit(5, {187, 41, 24, 24});
    Button1 = AddDrawButton({226, 30, 50, 24});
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
