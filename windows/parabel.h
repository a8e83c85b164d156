#pragma once
// The parabola window with decimal coefficients. It reads: y = [a] x² + [b] x + [c]  [Draw].

#include "windows/entry_form.h"

class TParabelForm : public TEntryForm {
  public:
    TParabelForm();

    TLabel* Label6;
    TEdit* Edit1;
    TLabel* Label3;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* edit2;
    TLabel* Label4;
    TLabel* Label5;
    TEdit* edit3;
    TButton* Button1;
};

extern TParabelForm* ParabelForm;
