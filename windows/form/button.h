#pragma once
// A push button. Enter or the space bar presses it while it has the focus. A default button is
// drawn as such; no button presses itself on Enter typed elsewhere. A modal result is handed to
// its window before the click handlers run.

#include <QPushButton>

// A window that keeps the modal result of the button pressed in it.
class TModalResultWindow {
  public:
    virtual void SetModalResult(int value) = 0;

  protected:
    ~TModalResultWindow() = default;
};

class TButton : public QPushButton {
  public:
    TButton(QWidget* parent, const QString& name, const QString& caption);

    bool Default() const { return isDefault(); }
    void SetDefault(bool value) { setDefault(value); }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int modalResult_ = 0;
};
