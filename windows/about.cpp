/*
 * Builds a fixed-size dialog from coordinates designed at 120 pixels per inch, each passed through
 * Scale() before use. A click on OK first hands over the modal result, then hides the window. The
 * object survives the hiding, so the same box can be shown again.
 */
#include "windows/about.h"

#include "windows/form/fonts.h"
#include "windows/form/guarded.h"

TAboutBox* AboutBox = nullptr;

namespace {

constexpr int kModalResultOk = 1;

}  // namespace

TAboutBox::TAboutBox()
    : TForm(QStringLiteral("About Kurvix"), TFormBorderStyle::bsDialog, TPosition::poScreenCenter,
            DesignScale::ForScreen(120)) {
    setObjectName(QStringLiteral("AboutBox"));
    SetWindowFont(kurvix::DesignFont("MS Sans Serif", 14, Scale()));
    SetDesignClientSize({303, 197});

    // The frame spans 10 to 289 across and 8 to 145 down, which leaves a margin around the memo's
    // 24 to 273 and 24 to 129.
    Bevel1 = new TBevel(Client(), QStringLiteral("Bevel1"), Scale()(QRect(10, 8, 279, 137)),
                        TBevelStyle::bsRaised);

    // No border and the window's face colour: the text reads as plain text on the dialog.
    Memo1 = new TMemo(Client(), QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("about Kurvix"));
    Memo1->setGeometry(Scale()(QRect(24, 24, 249, 105)));
    Memo1->SetBorder(false);
    Memo1->SetColor(kurvix::clBtnFace);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(TScrollStyle::ssNone);
    // The notice is short enough to stay on one line at every density.
    Memo1->Lines().Assign({QStringLiteral("Kurvix"), QString(), QStringLiteral("Version 1.0"),
                           QStringLiteral("   32-bit, x86"), QString(),
                           QStringLiteral("(c) 2026 Kurvix developers")});

    OKButton = new TButton(Client(), QStringLiteral("OKButton"), QStringLiteral("OK"));
    OKButton->setGeometry(Scale()(QRect(105, 158, 92, 30)));
    OKButton->SetDefault(true);
    OKButton->SetModalResult(kModalResultOk);
    // The form is the connection's context, so the handler is dropped with the form.
    QObject::connect(OKButton, &QPushButton::clicked, this,
                     kurvix::Guarded([this] { OKButtonClick(); }));

    // OK comes before the memo, although it was created after it.
    SetTabOrder({OKButton, Memo1});
}

void TAboutBox::OKButtonClick() {
    SetVisible(false);
}
