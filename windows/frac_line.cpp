#include "windows/frac_line.h"

TFLineForm* FLineForm = nullptr;

TFLineForm::TFLineForm()
    : TEntryForm(kurvix::EntryWindow::FracLine, QStringLiteral("Line"), 120, {208, 70}, 13) {
    setObjectName(QStringLiteral("FLineForm"));
    Label6 = AddSymbol(QStringLiteral("Label6"), {9, 26}, QStringLiteral("y ="), "Arial", 20);
    Edit1 = AddEdit(0, {48, 9, 24, 24});
    Label4 = AddBar(QStringLiteral("Label4"), {46, 22});
    Edit3 = AddEdit(2, {48, 41, 24, 24});
    Label3 =
        AddSymbol(QStringLiteral("Label3"), {80, 25}, QStringLiteral("x"), "MS Sans Serif", 20);
    Label2 =
        AddSymbol(QStringLiteral("Label2"), {95, 25}, QStringLiteral("+"), "MS Sans Serif", 20);
    edit2 = AddEdit(1, {112, 9, 24, 24});
    Label1 = AddBar(QStringLiteral("Label1"), {110, 22});
    Edit4 = AddEdit(3, {112, 41, 24, 24});
    Button1 = AddDrawButton({153, 25, 48, 24});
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
