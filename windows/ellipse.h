#pragma once
// The ellipse window. It reads: x²/[a]² + y²/[b]² = 1  [Draw], with x² above the first bar and
// the box of a below it, y² above the second bar and the box of b below it. Both semi-axes are
// guarded against zero. Designed at 96 pixels per inch.

#include "windows/entry_form.h"

class TEllipseform : public TEntryForm {
  public:
    TEllipseform();

    void Edit1Change();
    void Edit2Change();

    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label4;
    TEdit* Edit1;
    TLabel* Label1;
    TLabel* Label10;
    TLabel* Label8;
    TLabel* Label7;
    TLabel* Label3;
    TEdit* Edit2;
    TLabel* Label2;
    TLabel* Label9;
    TButton* Button1;
};

extern TEllipseform* Ellipseform;
