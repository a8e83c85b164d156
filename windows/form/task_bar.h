#pragma once
// The program has one entry in the shell's task bar, "Kurvix": the main window's. Every other
// window is kept off it, without changing how the windows stack.

#include <QObject>
#include <memory>

class QWidget;
class QWindow;

namespace kurvix {

class TaskBarEntry : public QObject {
  public:
    TaskBarEntry();
    ~TaskBarEntry() override;

    // Keeps `window`, a top-level window other than the main one, off the task bar from its
    // next showing on. On Windows it is owned by one hidden window of the application: the shell
    // gives owned windows no button, and an owner never shown puts no window above another.
    // On X11 it asks the window manager for _NET_WM_STATE_SKIP_TASKBAR before each mapping (a
    // manager drops the state when the window is withdrawn). Elsewhere it does nothing.
    void KeepOff(QWidget& window);

    // The hidden window that owns the others on Windows; none elsewhere.
    QWindow* Owner() const { return owner_.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<QWindow> owner_;
};

}  // namespace kurvix
