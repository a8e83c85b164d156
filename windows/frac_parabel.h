#pragma once
// The parabola window with fractional coefficients. It reads:
// y = [a1]/[a2] x² + [b1]/[b2] x + [c1]/[c2]  [Draw], each fraction a numerator box above a bar
// above a denominator box. The denominators are guarded against zero.

#include "windows/entry_form.h"

class TFParabelForm : public TEntryForm {
  public:
    TFParabelForm();

    void Edit4Change();
    void Edit5Change();
    void Edit6Change();

    TLabel* Label6;
    TEdit* Edit1;
    TLabel* Label7;
    TEdit* Edit4;
    TLabel* Label3;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* edit2;
    TLabel* Label8;
    TEdit* Edit5;
    TLabel* Label4;
    TLabel* Label5;
    TEdit* edit3;
    TLabel* Label9;
    TEdit* Edit6;
    TButton* Button1;
};

extern TFParabelForm* FParabelForm;
