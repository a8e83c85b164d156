#pragma once
// The base of every window of the program: a top-level window with no parent window, and the
// window rules the program relies on — showing and hiding, outer frame and client area, first
// placement, closing, activation and focus. Each window has its place in the program's stack of
// windows (window_stack.h), which repaints what a hidden or moved window uncovers.
//
// Each window keeps every control of its design as a member named as designed, also those that
// nothing reads once the window is built (the formula labels, the menu's separator N1): a
// reader finds every control of the design under its name.

#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "windows/form/button.h"
#include "windows/form/design_scale.h"
#include "windows/form/form_styles.h"
#include "windows/form/window_stack.h"

class QMenuBar;
class TPaintSurface;

class TForm : public QWidget, public TModalResultWindow, public kurvix::StackedWindow {
  public:
    ~TForm() override;

    // Setting the value the window already has does nothing at all. Showing a hidden window
    // runs FormShow first, then puts the window on the screen, on top and active. Hiding the
    // active window passes the activation to the topmost remaining window.
    bool Visible() const override { return isVisible(); }
    void SetVisible(bool value);

    // The outer frame, in screen coordinates. Asked before the window's first showing, the
    // native window is made and the frame asked for (once), so these are not const.
    int Left();
    void SetLeft(int value);
    int Top();
    void SetTop(int value);
    int Width();
    void SetWidth(int value);
    int Height();
    void SetHeight(int value);
    // The client area: below the menu bar, inside the frame.
    int ClientWidth() const;
    void SetClientWidth(int value);
    int ClientHeight() const;
    void SetClientHeight(int value);
    // As the close box: the close hook decides whether the window really closes.
    void Close() { close(); }
    // Asked at every close; when it returns true the window closes for real (the program is
    // ending). Without a hook, or when it returns false, the window is only hidden, and
    // everything in it stays for the next showing.
    void SetCloseHook(std::function<bool()> hook) { closeHook_ = std::move(hook); }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) override { modalResult_ = value; }

    const DesignScale& Scale() const { return scale_; }
    // The window's font, also before the window has it (see SetWindowFont).
    QFont WindowFont() const { return pendingFont_ ? *pendingFont_ : font(); }
    // The parent of the window's controls.
    QWidget* Client() const { return client_; }

    // Another window of the program no longer covers `area` (screen coordinates).
    void ScreenAreaUncovered(const QRegion& area) override;

    // The topmost visible window other than `except`, or nullptr.
    static TForm* TopmostVisible(const TForm* except = nullptr);

  protected:
    TForm(const QString& caption, TFormBorderStyle borderStyle, TPosition position,
          DesignScale scale);

    // OnShow: runs each time the window goes from hidden to visible, before it is on screen.
    virtual void FormShow() {}
    // OnResize: runs each time the window changes size, and at its first showing.
    virtual void FormResize() {}

    void SetMenu(QMenuBar* menu);
    // The surface becomes the client area; its repaints are driven by this window's rules.
    void SetPaintSurface(TPaintSurface* surface);
    void SetDesignClientSize(QSize designSize);
    void SetDesignOuterSize(QSize designSize);
    // The font of the window and of its controls that have none of their own. A window not yet
    // shown takes it when it is first shown, before anything of it is drawn, so that building
    // a hidden window loads none of its fonts.
    void SetWindowFont(const QFont& font);
    // The first control gets the focus at the first activation; Tab follows this order.
    void SetTabOrder(const std::vector<QWidget*>& order);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // SetVisible's two ways: FormShow and onto the screen, or off it.
    void ShowForm();
    void HideForm();
    // Shows the window on top of the others and active.
    void PutOnTop();
    bool FixedSize() const;
    int MenuHeight(int width) const;
    int BarHeight(int width) const;
    QSize FrameExtra();
    // The frame around the client area: the window system's while the window is or was on the
    // screen; before its first showing, the one the window manager announces for it.
    QMargins FrameMargins();
    // The outer rectangle on the screen, frame included.
    QRect OuterRect();
    QPoint OuterPosition();
    // Whether the window is or was on the screen: from then on its frame is the window system's.
    bool OnScreenOnce() const { return isVisible() || shownBefore_; }
    // Whether the window has its native window (made at the latest at its first showing).
    bool NativeMade() const;
    // Before the first showing: the native window is made and the manager asked for its frame.
    void KnowFirstFrame();
    void MoveOuterTo(QPoint outer);
    // A hidden window's native window takes the widget's size and place at once: a late
    // notice from the window system would otherwise bring back an older geometry.
    void SyncHiddenNativeGeometry();
    // The hidden window's native window takes the widget's place as that of its client area.
    void GiveNativePlaceByClientArea();
    void ResizeClient(int clientWidth, int clientHeight);
    void LayoutClient();
    void PlaceAtFirstShowing();
    // Centres a window shown for the first time by the frame the manager has given it.
    void CentreByFinalFrame();
    void HoldOuterPlace(QPoint outer);
    // A window shown again comes back at the outer place it was taken off the screen at.
    void ComeBackWhereLeft();
    void FitDesignedOuterSize();
    void ApplyOuterSize(QSize outer);
    void FrameChanged();
    void Activated();

    TFormBorderStyle borderStyle_;
    TPosition position_;
    DesignScale scale_;
    QMenuBar* menu_ = nullptr;
    QWidget* client_ = nullptr;
    TPaintSurface* surface_ = nullptr;
    std::vector<QPointer<QWidget>> tabOrder_;
    bool shownBefore_ = false;
    bool focusGiven_ = false;
    int modalResult_ = 0;
    std::function<bool()> closeHook_;
    bool firstFrameAsked_ = false;
    std::optional<QMargins> firstFrame_;  // announced before the first showing
    int settleChecks_ = 0;                // looks again at a place the server does not have
    bool firstFrameGuessed_ = false;      // not announced: taken from a window framed before
    std::optional<QPoint> leftAt_;        // the outer place to show the window again at
    QMargins leftFrame_;                  // the frame it had there
    kurvix::StackEntry stacking_{*this};
    QSize designedOuter_;               // the outer size to give the window once its frame is known
    std::optional<QFont> pendingFont_;  // the window font until the first showing
};
