#include "windows/entry_form.h"

#include "windows/form/fonts.h"
#include "windows/form/guarded.h"
#include "windows/form/reading_order.h"
#include "windows/info.h"
#include "windows/kurvix.h"

TEntryForm::TEntryForm(kurvix::EntryWindow window, const QString& caption, int designPpi,
                       QSize designClientSize, int windowFontHeight)
    : TForm(caption, TFormBorderStyle::bsToolWindow, TPosition::poDesigned,
            DesignScale::ForScreen(designPpi)),
      window_(window) {
    setFont(kurvix::DesignFont("MS Sans Serif", windowFontHeight, Scale()));
    SetDesignClientSize(designClientSize);
}

TEdit* TEntryForm::Field(std::string_view name) const {
    return Client()->findChild<TEdit*>(QString::fromLatin1(name.data(), qsizetype(name.size())),
                                       Qt::FindDirectChildrenOnly);
}

std::string TEntryForm::FieldText(std::string_view name) const {
    const TEdit* field = Field(name);
    return field ? field->Text8() : std::string();
}

void TEntryForm::Button1Click() {
    Form1->PressDraw(window_, *this);
}

void TEntryForm::RefuseField(std::string_view field) {
    if (TEdit* edit = Field(field)) edit->SetColor(kurvix::clRed);
}

void TEntryForm::BringUpInfo() {
    InfoForm->SetVisible(false);
    InfoForm->SetVisible(true);
}

TLabel* TEntryForm::AddSymbol(const QString& name, QPoint designPosition, const QString& caption,
                              std::string_view face, int designHeight) {
    return Read(new TLabel(Client(), name, caption, kurvix::DesignFont(face, designHeight, Scale()),
                           QPoint(Scale()(designPosition.x()), Scale()(designPosition.y())),
                           kurvix::clBlack));
}

TLabel* TEntryForm::AddBar(const QString& name, QPoint designPosition) {
    auto* bar = new TLabel(Client(), name, QStringLiteral("_____"), font(),
                           QPoint(Scale()(designPosition.x()), Scale()(designPosition.y())),
                           kurvix::clBlack);
    // A screen reader reads the window as its formula: numerator "over" denominator, not
    // a row of underscores.
    bar->setAccessibleName(QStringLiteral("over"));
    return Read(bar);
}

TEdit* TEntryForm::AddEdit(std::string_view name, QRect designBounds) {
    QString initialText;
    QString accessibleName;
    for (const kurvix::EntryField& field : kurvix::FieldsOf(window_)) {
        if (field.name != name) continue;
        initialText =
            QString::fromLatin1(field.initialText.data(), qsizetype(field.initialText.size()));
        accessibleName =
            QString::fromUtf8(field.accessibleName.data(), qsizetype(field.accessibleName.size()));
    }
    auto* edit =
        new TEdit(Client(), QString::fromLatin1(name.data(), qsizetype(name.size())), initialText);
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(Scale()(designBounds));
    return Read(edit);
}

TButton* TEntryForm::AddDrawButton(QRect designBounds) {
    auto* button = new TButton(Client(), QStringLiteral("Button1"), QStringLiteral("Draw"));
    button->setGeometry(Scale()(designBounds));
    QObject::connect(button, &QPushButton::clicked, this,
                     kurvix::Guarded([this] { Button1Click(); }));
    return Read(button);
}

template <typename Control>
Control* TEntryForm::Read(Control* control) {
    readingOrder_.push_back(control);
    SetReadingOrder(Client(), readingOrder_);
    return control;
}

void TEntryForm::OnChange(TEdit* field, std::function<void()> handler) {
    QObject::connect(field, &QLineEdit::textChanged, this, kurvix::Guarded(std::move(handler)));
}

void TEntryForm::ShowZeroCheck(TEdit& field) {
    const std::string text = field.Text8();
    field.SetColor(kurvix::PassesZeroCheck(text) ? kurvix::clWindow : kurvix::clRed);
}
