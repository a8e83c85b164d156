#include "windows/engine_links.h"

#include "windows/ellipse.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/line.h"
#include "windows/parabel.h"

TEntryForm* EntryFormOf(kurvix::EntryWindow window) {
    switch (window) {
        case kurvix::EntryWindow::Parabel:
            return ParabelForm;
        case kurvix::EntryWindow::FracParabel:
            return FParabelForm;
        case kurvix::EntryWindow::Line:
            return Lineform;
        case kurvix::EntryWindow::FracLine:
            return FLineForm;
        case kurvix::EntryWindow::Ellipse:
            return Ellipseform;
    }
    return nullptr;
}

kurvix::FrameBounds Bevel1Frame::Bounds() const {
    return {bevel_.Left(), bevel_.Top(), bevel_.Width(), bevel_.Height()};
}

std::string EntryFieldTexts::Text(kurvix::EntryWindow window, std::string_view field) const {
    const TEntryForm* form = EntryFormOf(window);
    return form ? form->FieldText(field) : std::string();
}

void InfoMemoLines::Add(std::string_view line) {
    if (InfoForm)
        InfoForm->Memo1->Lines().Add(QString::fromLatin1(line.data(), qsizetype(line.size())));
}
