#include "windows/line.h"

TLineform* Lineform = nullptr;

TLineform::TLineform()
    : TEntryForm(kurvix::EntryWindow::Line, QStringLiteral("Line"), 120, {214, 54}, 13) {
    setObjectName(QStringLiteral("Lineform"));
    Label6 = AddSymbol(QStringLiteral("Label6"), {9, 18}, QStringLiteral("y ="), "Arial", 20);
    Edit1 = AddEdit(0, {48, 16, 25, 24});
    Label3 =
        AddSymbol(QStringLiteral("Label3"), {80, 17}, QStringLiteral("x"), "MS Sans Serif", 20);
    Label2 =
        AddSymbol(QStringLiteral("Label2"), {97, 17}, QStringLiteral("+"), "MS Sans Serif", 20);
    edit2 = AddEdit(1, {120, 16, 24, 24});
    Button1 = AddDrawButton({160, 16, 49, 25});
    SetTabOrder({Edit1, edit2, Button1});
}
