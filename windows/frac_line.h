#pragma once
// The line window with fractional coefficients. It reads: y = [a1]/[a2] x + [b1]/[b2]  [Draw].
// The denominators are guarded against zero.

#include "windows/entry_form.h"

class TFLineForm : public TEntryForm {
  public:
    TFLineForm();

    void Edit3Change();
    void Edit4Change();

    TLabel* Label6;
    TEdit* Edit1;
    TLabel* Label4;
    TEdit* Edit3;
    TLabel* Label3;
    TLabel* Label2;
    TEdit* edit2;
    TLabel* Label1;
    TEdit* Edit4;
    TButton* Button1;
};

extern TFLineForm* FLineForm;
