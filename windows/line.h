#pragma once
// The line window with decimal coefficients. It reads: y = [a] x + [b]  [Draw].

#include "windows/entry_form.h"

class TLineform : public TEntryForm {
  public:
    TLineform();

    TLabel* Label6;
    TEdit* Edit1;
    TLabel* Label3;
    TLabel* Label2;
    TEdit* edit2;
    TButton* Button1;
};

extern TLineform* Lineform;
