#pragma once
// The About box: the program's name and version in a raised frame, and "OK", the default
// button, which hides the box. It is only ever shown modelessly.

#include "form/bevel.h"
#include "form/button.h"
#include "form/form.h"
#include "form/memo.h"

class TAboutBox : public TForm {
  public:
    TAboutBox();

    void OKButtonClick();

    TBevel* Bevel1;
    TMemo* Memo1;
    TButton* OKButton;
};

extern TAboutBox* AboutBox;
