/*
 * Adapts the windows to the plot engine's ports, looking up the current window or bounds at each
 * call.
 */
#include "windows/engine_links.h"

#include "windows/entry_form.h"
#include "windows/info.h"

namespace kurvix {

FrameBounds Bevel1Frame::Bounds() const {
    return {bevel_.Left(), bevel_.Top(), bevel_.Width(), bevel_.Height()};
}

std::string EntryFieldTexts::Text(EntryWindow window, std::size_t field) const {
    const TEntryForm* form = TEntryForm::Of(window);
    // A window that does not exist reads as an empty field.
    return form ? form->FieldText(field) : std::string();
}

void InfoMemoLines::Add(std::string_view line) {
    // Without an info window the line is dropped.
    if (InfoForm)
        InfoForm->Memo1->Lines().Add(QString::fromLatin1(line.data(), qsizetype(line.size())));
}

}  // namespace kurvix
