#pragma once
// "Parabel Info": a small resizable tool window whose only content is a read-only text box
// holding every root report of the run, oldest first. The text only grows.

#include "windows/form/form.h"
#include "windows/form/memo.h"

class TInfoForm : public TForm {
  public:
    TInfoForm();

    // Both keep the memo exactly the size of the client area.
    void FormShow() override;
    void FormResize() override;

    TMemo* Memo1;
};

extern TInfoForm* InfoForm;
