#pragma once
// The About box: the program's name and version in a raised frame, and "OK", the default
// button, which hides the box. It is only ever shown modelessly.

#include "windows/form/bevel.h"
#include "windows/form/button.h"
#include "windows/form/form.h"
#include "windows/form/memo.h"

class TAboutBox : public TForm {
  public:
    TAboutBox();

    void OKButtonClick();

    TBevel* Bevel1;
    TMemo* Memo1;
    TButton* OKButton;
};

extern TAboutBox* AboutBox;
