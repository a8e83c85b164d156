/*
 * Builds an entry window from a table of formula parts and links it to the engine. LayOut turns
 * each part into a scaled control, stores it in the window's member that the part points to, and
 * adds it to the reading order. A press of "Draw" gathers the field texts and hands them to the
 * one draw target shared by the windows, which can answer through RefuseField and BringUpInfo. The
 * field boxes start as null, so LayOut must have supplied one for each row before texts are read
 * or fields refused.
 */
#include "windows/entry_form.h"

#include <array>
#include <string>
#include <vector>

#include "windows/form/fonts.h"
#include "windows/form/guarded.h"
#include "windows/form/reading_order.h"
#include "windows/info.h"

namespace {

// The entry windows that exist, one a row of the figure table.
std::array<TEntryForm*, kurvix::kFigures.size()> registered{};

// Returns a reference so that callers can register and clear through it. The index is not checked:
// the window must be a row of kFigures.
TEntryForm*& Slot(kurvix::EntryWindow window) {
    return registered[static_cast<std::size_t>(window)];
}

// Not owned: whoever sets the target keeps it alive, or sets nullptr before it goes.
kurvix::DrawTarget* drawTarget = nullptr;

}  // namespace

TEntryForm::TEntryForm(kurvix::EntryWindow window, const QString& caption, int designPpi,
                       QSize designClientSize, int windowFontHeight)
    : TForm(caption, TFormBorderStyle::bsToolWindow, TPosition::poDesigned,
            DesignScale::ForScreen(designPpi)),
      window_(window),
      fields_(kurvix::FieldsOf(window).size(), nullptr) {
    // A second window of the same kind takes over the slot from the first.
    Slot(window_) = this;
    SetWindowFont(kurvix::DesignFont("MS Sans Serif", windowFontHeight, Scale()));
    SetDesignClientSize(designClientSize);
}

TEntryForm::~TEntryForm() {
    // Clears the slot only if it is still this window's, so that destroying an older window does
    // not unregister its successor.
    if (Slot(window_) == this) Slot(window_) = nullptr;
}

TEntryForm* TEntryForm::Of(kurvix::EntryWindow window) {
    return Slot(window);
}

std::string TEntryForm::FieldText(std::size_t row) const {
    return fields_[row]->Text8();
}

void TEntryForm::SetDrawTarget(kurvix::DrawTarget* target) {
    drawTarget = target;
}

void TEntryForm::Button1Click() {
    if (!drawTarget) return;
    std::vector<std::string> texts;
    // Texts go in by table row, whatever order the layout added the boxes in, so a position here
    // is the row that RefuseField takes. The vector is gone after the call, and the target must
    // not keep the span.
    for (std::size_t row = 0; row < fields_.size(); ++row) texts.push_back(FieldText(row));
    drawTarget->PressDraw(window_, texts, *this);
}

void TEntryForm::RefuseField(std::size_t row) {
    fields_[row]->SetColor(kurvix::clRed);
}

void TEntryForm::BringUpInfo() {
    InfoForm->SetVisible(false);
    InfoForm->SetVisible(true);
}

// Keeps the address of the caller's pointer, which LayOut fills later. The size stays empty
// because only the top-left corner is used.
TEntryForm::FormulaPart TEntryForm::Symbol(TLabel*& label, const char* name, QPoint design,
                                           const char* caption, SymbolFont font) {
    return {FormulaPart::Kind::Symbol, &label, nullptr, nullptr, name, caption, font, 0,
            QRect(design, QSize())};
}

TEntryForm::FormulaPart TEntryForm::Bar(TLabel*& label, const char* name, QPoint design) {
    return {FormulaPart::Kind::Bar, &label, nullptr, nullptr, name, nullptr, {}, 0,
            QRect(design, QSize())};
}

TEntryForm::FormulaPart TEntryForm::Field(TEdit*& field, std::size_t row, QRect design) {
    return {FormulaPart::Kind::Field, nullptr, &field, nullptr, nullptr, nullptr, {}, row, design};
}

TEntryForm::FormulaPart TEntryForm::Draw(TButton*& button, QRect design) {
    return {FormulaPart::Kind::Draw, nullptr, nullptr, &button, nullptr, nullptr, {}, 0, design};
}

void TEntryForm::LayOut(std::initializer_list<FormulaPart> parts) {
    // Each kind fills only its own target pointer and leaves the others null, so the kind must be
    // tested before a pointer is followed.
    for (const FormulaPart& part : parts) {
        switch (part.kind) {
            case FormulaPart::Kind::Symbol:
                *part.label = AddSymbol(part);
                break;
            case FormulaPart::Kind::Bar:
                *part.label = AddBar(part);
                break;
            case FormulaPart::Kind::Field:
                *part.field = AddEdit(part);
                break;
            case FormulaPart::Kind::Draw:
                *part.draw = AddDrawButton(part);
                break;
        }
    }
}

TLabel* TEntryForm::AddSymbol(const FormulaPart& part) {
    // The caption is read as UTF-8 because it may hold signs such as the ² of x², while the name
    // is taken as Latin-1.
    return Read(
        new TLabel(Client(), QString::fromLatin1(part.name), QString::fromUtf8(part.caption),
                   kurvix::DesignFont(part.font.face, part.font.height, Scale()),
                   QPoint(Scale()(part.design.x()), Scale()(part.design.y())), kurvix::clBlack));
}

TLabel* TEntryForm::AddBar(const FormulaPart& part) {
    auto* bar =
        new TLabel(Client(), QString::fromLatin1(part.name), QStringLiteral("_____"), WindowFont(),
                   QPoint(Scale()(part.design.x()), Scale()(part.design.y())), kurvix::clBlack);
    // A screen reader reads the window as its formula: numerator "over" denominator, not
    // a row of underscores.
    bar->setAccessibleName(QStringLiteral("over"));
    return Read(bar);
}

TEdit* TEntryForm::AddEdit(const FormulaPart& part) {
    const kurvix::EntryField& field = kurvix::FieldsOf(window_)[part.row];
    // The lengths are passed along, so the table's texts need no terminating NUL. The first text
    // is set before OnChange can connect a handler to the box, and therefore triggers none.
    auto* edit = new TEdit(
        Client(), QString::fromLatin1(field.name.data(), qsizetype(field.name.size())),
        QString::fromLatin1(field.initialText.data(), qsizetype(field.initialText.size())));
    edit->setAccessibleName(
        QString::fromUtf8(field.accessibleName.data(), qsizetype(field.accessibleName.size())));
    edit->setGeometry(Scale()(part.design));
    // From here on FieldText and RefuseField can reach the box by its row.
    fields_[part.row] = edit;
    return Read(edit);
}

TButton* TEntryForm::AddDrawButton(const FormulaPart& part) {
    auto* button = new TButton(Client(), QStringLiteral("Button1"), QStringLiteral("Draw"));
    button->setGeometry(Scale()(part.design));
    // With this window as the connection's context, Qt drops the connection when the window is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, this,
                     kurvix::Guarded([this] { Button1Click(); }));
    return Read(button);
}

template <typename Control>
Control* TEntryForm::Read(Control* control) {
    readingOrder_.push_back(control);
    // The whole order is applied again after each addition, so it is complete whichever control
    // comes last.
    kurvix::SetReadingOrder(Client(), readingOrder_);
    return control;
}

void TEntryForm::OnChange(TEdit* field, std::function<void()> handler) {
    // textChanged also fires when the program sets the text, not just on typing. Each call adds a
    // further handler and replaces none.
    QObject::connect(field, &QLineEdit::textChanged, this, kurvix::Guarded(std::move(handler)));
}

void TEntryForm::ShowZeroCheck(TEdit& field) {
    const std::string text = field.Text8();
    // Sets the colour either way, so a text that passes also clears the red left by RefuseField.
    field.SetColor(kurvix::PassesZeroCheck(text) ? kurvix::clWindow : kurvix::clRed);
}
