/*
 * Builds the window around one read-only memo. The size the constructor gives the memo is
 * provisional: showing or resizing the window replaces it with that of the client area.
 */
#include "windows/info.h"

#include "windows/form/fonts.h"

TInfoForm* InfoForm = nullptr;

TInfoForm::TInfoForm()
    : TForm(QStringLiteral("Parabel Info"), TFormBorderStyle::bsSizeToolWin,
            TPosition::poDefaultPosOnly, DesignScale::ForScreen(120)) {
    setObjectName(QStringLiteral("InfoForm"));
    SetWindowFont(kurvix::DesignFont("MS Sans Serif", 13, Scale()));
    Memo1 = new TMemo(Client(), QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("root reports"));
    Memo1->setGeometry(Scale()(QRect(0, 0, 217, 113)));
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(TScrollStyle::ssBoth);
    Memo1->SetColor(kurvix::clBtnFace);
    // The box starts with one empty line; every report is appended below it.
    Memo1->Lines().Assign({QString()});
    SetTabOrder({Memo1});
    SetDesignOuterSize({230, 145});
}

void TInfoForm::FormShow() {
    // The client size is used as it is, without Scale(), which the constructor applies only to its
    // design rectangle.
    Memo1->setGeometry(0, 0, ClientWidth(), ClientHeight());
}

void TInfoForm::FormResize() {
    Memo1->setGeometry(0, 0, ClientWidth(), ClientHeight());
}
