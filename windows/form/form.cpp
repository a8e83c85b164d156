#include "windows/form/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "windows/form/client_origin.h"
#include "windows/form/guarded.h"
#include "windows/form/paint_surface.h"
#include "windows/form/window_role.h"
#include "windows/form/x11_placement.h"

namespace {

// Every window is a plain top-level window with no owner: clicking the main window must bring
// it in front of the others. Qt would make a tool window or a dialog without a parent
// transient for the application's group, and so would window managers for a window typed as
// a utility window or a dialog: they keep such windows above the main window, and compositors
// place them on their own. The caption's buttons come from the flags alone.
Qt::WindowFlags FlagsFor(TFormBorderStyle style) {
    switch (style) {
        case TFormBorderStyle::bsSizeable:
            return Qt::Window;
        // Windows gives a window a sizing frame unless it is told the size is fixed (the hint
        // means nothing elsewhere).
        case TFormBorderStyle::bsToolWindow:
            return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        case TFormBorderStyle::bsSizeToolWin:
            return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint;
        case TFormBorderStyle::bsDialog:
            return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint;
    }
    return Qt::Window;
}

// How often, and how far apart, a window's place is looked at again until the X server has it.
constexpr int kSettleChecks = 100;
constexpr int kSettleCheckMs = 20;

// The outer corner that centres a window of `outer` size on `area`, kept on the screen.
QPoint CentredCorner(const QRect& area, QSize outer) {
    return {std::max(0, (area.width() - outer.width()) / 2),
            std::max(0, (area.height() - outer.height()) / 2)};
}

}  // namespace

TForm::TForm(const QString& caption, TFormBorderStyle borderStyle, TPosition position,
             DesignScale scale)
    : QWidget(nullptr, FlagsFor(borderStyle)),
      borderStyle_(borderStyle),
      position_(position),
      scale_(scale),
      client_(new QWidget(this)) {
    setWindowTitle(caption);
    // Closing any window but the main one only hides it; the program decides when to end.
    setAttribute(Qt::WA_QuitOnClose, false);
    kurvix::SetWindowRole(this, borderStyle_ == TFormBorderStyle::bsDialog);
    // A poDefault window is never moved before its first showing: the window system places it.
}

TForm::~TForm() = default;

void TForm::SetVisible(bool value) {
    if (value != Visible()) {
        if (value) {
            ShowForm();
        } else {
            HideForm();
        }
    }
}

void TForm::ShowForm() {
    if (pendingFont_) {
        setFont(*pendingFont_);
        pendingFont_.reset();
    }
    const bool firstShowing = !shownBefore_;
    if (position_ == TPosition::poDefault && firstShowing) {
        // Its place is the window system's choice, known once it is on the screen; the show
        // handler places other windows relative to it, so it runs then (before any of them is
        // shown, so nothing of it can be seen earlier).
        PutOnTop();
        shownBefore_ = true;
        kurvix::WaitUntilPlaced(*this);
        FormShow();
    } else {
        FormShow();
        FitDesignedOuterSize();
        PlaceAtFirstShowing();
        if (!firstShowing) ComeBackWhereLeft();
        const bool placedByProgram = testAttribute(Qt::WA_Moved);
        const QPoint outer = OuterPosition();
        // A window the user minimised comes back restored: a show brings it up. Qt maps it
        // here, so only once it is in its place.
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        PutOnTop();
        shownBefore_ = true;
        // Some managers (metacity, mutter) announce an empty frame for a window before it is
        // mapped: once it is framed, it is centred by the frame it really has.
        if (firstShowing && position_ == TPosition::poScreenCenter) {
            CentreByFinalFrame();
        } else if (firstShowing && placedByProgram && firstFrameGuessed_ &&
                   !kurvix::PlacesUnreported()) {
            HoldOuterPlace(outer);
        } else if (firstShowing && kurvix::PlacesUnreported()) {
            // Where the manager really put it, as for the main window.
            kurvix::WaitUntilPlaced(*this);
        }
    }
}

void TForm::HideForm() {
    const bool wasActive = isActiveWindow();
    // A window manager need not leave a window it lets go where it was (mutter leaves its client
    // area at the frame's corner): the place is kept here for the next showing.
    leftAt_ = OuterPosition();
    leftFrame_ = FrameMargins();
    hide();
    if (wasActive) {
        if (TForm* next = TopmostVisible(this)) next->activateWindow();
    }
}

void TForm::PutOnTop() {
    stacking_.BringToTop();
    show();
    raise();
    activateWindow();
}

int TForm::Left() {
    return OuterPosition().x();
}
void TForm::SetLeft(int value) {
    MoveOuterTo({value, Top()});
}
int TForm::Top() {
    return OuterPosition().y();
}
void TForm::SetTop(int value) {
    MoveOuterTo({Left(), value});
}
int TForm::Width() {
    return OuterRect().width();
}
int TForm::Height() {
    return OuterRect().height();
}
void TForm::SetWidth(int value) {
    ResizeClient(value - FrameExtra().width(), ClientHeight());
}
void TForm::SetHeight(int value) {
    const int outerHeightOfClient = FrameExtra().height() + MenuHeight(width());
    ResizeClient(ClientWidth(), value - outerHeightOfClient);
}
int TForm::ClientWidth() const {
    return width();
}
void TForm::SetClientWidth(int value) {
    ResizeClient(value, ClientHeight());
}
int TForm::ClientHeight() const {
    return height() - MenuHeight(width());
}
void TForm::SetClientHeight(int value) {
    ResizeClient(ClientWidth(), value);
}

void TForm::ScreenAreaUncovered(const QRegion& area) {
    if (!surface_ || !Visible()) return;
    const QPoint origin = surface_->mapToGlobal(QPoint(0, 0));
    surface_->InvalidateWidgetArea(area.translated(-origin) & surface_->rect());
}

TForm* TForm::TopmostVisible(const TForm* except) {
    // Every window of the stack is one of ours.
    return static_cast<TForm*>(kurvix::TopmostVisible(except));
}

void TForm::SetMenu(QMenuBar* menu) {
    menu_ = menu;
    menu_->setParent(this);
    LayoutClient();
}

void TForm::SetPaintSurface(TPaintSurface* surface) {
    surface->setParent(this);
    delete client_;
    client_ = surface;
    surface_ = surface;
    LayoutClient();
}

void TForm::SetDesignClientSize(QSize designSize) {
    const QSize size = scale_(designSize);
    ResizeClient(size.width(), size.height());
}

void TForm::SetDesignOuterSize(QSize designSize) {
    designedOuter_ = scale_(designSize);
    // The frame is asked for only when it is needed (the window's outer size or place, its
    // first showing); until then the client takes the whole outer size.
    ResizeClient(designedOuter_.width(), designedOuter_.height() - MenuHeight(width()));
}

void TForm::SetWindowFont(const QFont& font) {
    if (OnScreenOnce()) {
        setFont(font);
    } else {
        pendingFont_ = font;
    }
}

void TForm::FitDesignedOuterSize() {
    if (shownBefore_ || designedOuter_.isEmpty()) return;
    KnowFirstFrame();
    ApplyOuterSize(designedOuter_);
}

void TForm::ApplyOuterSize(QSize outer) {
    const QSize extra = FrameExtra();
    ResizeClient(outer.width() - extra.width(),
                 outer.height() - extra.height() - MenuHeight(width()));
}

void TForm::SetTabOrder(const std::vector<QWidget*>& order) {
    tabOrder_.assign(order.begin(), order.end());
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm::closeEvent(QCloseEvent* event) {
    if (closeHook_ && closeHook_()) {
        event->accept();
        return;
    }
    event->ignore();
    kurvix::RunGuarded([this] { SetVisible(false); });
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutClient();
    FrameChanged();
    kurvix::RunGuarded([this] { FormResize(); });
}

void TForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FrameChanged();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    stacking_.Shown(frameGeometry());
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stacking_.Hidden();
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
    if (event->type() == QEvent::WindowStateChange && surface_) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // A restored window paints its whole client area again.
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            surface_->InvalidateAll();
    }
}

bool TForm::FixedSize() const {
    return borderStyle_ == TFormBorderStyle::bsToolWindow ||
           borderStyle_ == TFormBorderStyle::bsDialog;
}

int TForm::BarHeight(int width) const {
    if (!menu_) return 0;
    const int hinted = menu_->heightForWidth(width);
    return hinted > 0 ? hinted : menu_->sizeHint().height();
}

int TForm::MenuHeight(int width) const {
    if (!menu_) return 0;
    const int height = BarHeight(width);
    // The client area below the bar starts on a whole device pixel, so that a surface drawn
    // in device pixels lands on them exactly at any scale factor.
    const qreal ratio = devicePixelRatioF();
    for (int taller = height; taller < height + 8; ++taller) {
        const qreal device = taller * ratio;
        if (std::abs(device - std::round(device)) < 1e-3) return taller;
    }
    return height;
}

QSize TForm::FrameExtra() {
    const QMargins frame = FrameMargins();
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QMargins TForm::FrameMargins() {
    if (OnScreenOnce()) {
        // The manager's word first: Qt may have measured the frame before the manager had
        // sized it (kwin_x11) and keep that.
        if (const std::optional<QMargins> shown = kurvix::ShownFrame(*this)) return *shown;
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    KnowFirstFrame();
    if (firstFrame_) return *firstFrame_;
    const QWindow* native = windowHandle();
    return native ? native->frameMargins() : QMargins();
}

QRect TForm::OuterRect() {
    return geometry().marginsAdded(FrameMargins());
}

QPoint TForm::OuterPosition() {
    // A window not made yet keeps the frame's corner it was given (the origin if none).
    if (!NativeMade()) return pos();
    return OuterRect().topLeft();
}

bool TForm::NativeMade() const {
    return testAttribute(Qt::WA_WState_Created) || OnScreenOnce();
}

void TForm::KnowFirstFrame() {
    if (firstFrameAsked_ || shownBefore_ || kurvix::PlacesUnreported()) return;
    firstFrameAsked_ = true;
    const QPoint outer = OuterPosition();
    // From here on the native window exists, so positions given to it are its client area's.
    winId();
    firstFrame_ = kurvix::AnnouncedFirstFrame(*this);
    const std::optional<QMargins> last = kurvix::LastGivenFrame();
    if (!firstFrame_ || (firstFrame_->isNull() && last)) {
        // A manager that frames a window only once it is mapped (kwin_x11), or announces an
        // empty frame before (metacity, mutter), most likely frames it as it framed the last
        // one; the place is held once the real frame is known.
        firstFrame_ = last;
        firstFrameGuessed_ = true;
    }
    // A designed outer size and a place given before are kept with the frame now known.
    if (!designedOuter_.isEmpty()) ApplyOuterSize(designedOuter_);
    if (testAttribute(Qt::WA_Moved)) MoveOuterTo(outer);
}

void TForm::MoveOuterTo(QPoint outer) {
    if (!NativeMade()) {
        // The window system puts the frame's corner here when the window is first shown.
        move(outer);
        return;
    }
    const QMargins frame = FrameMargins();
    kurvix::MoveClientTo(*this, outer + QPoint(frame.left(), frame.top()));
    SyncHiddenNativeGeometry();
    if (leftAt_ && !isVisible()) leftAt_ = outer;
}

void TForm::SyncHiddenNativeGeometry() {
    QWindow* native = windowHandle();
    if (isVisible() || !native || !testAttribute(Qt::WA_WState_Created)) return;
    if (position_ == TPosition::poDefault && !shownBefore_) {
        native->resize(size());  // the place stays the window system's choice
    } else {
        native->setGeometry(geometry());
    }
}

void TForm::GiveNativePlaceByClientArea() {
    QWindow* native = windowHandle();
    if (!native || !testAttribute(Qt::WA_WState_Created)) return;
    // Qt tells the window manager how to read a window's place by how it was last given; given
    // as the client area's (static gravity), the window is framed around its client area where
    // it is. Placed by the frame's corner, mutter would show it for a moment at the client's
    // size at that corner. Qt takes a place equal to the one it has for no new place.
    const QRect client = geometry();
    if (native->geometry() == client && kurvix::PlacedByFrameCorner(*this))
        native->setGeometry(client.translated(0, 1));
    native->setGeometry(client);
}

void TForm::CentreByFinalFrame() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // A window that gets no frame at all stays where it is.
    const std::optional<QMargins> frame = kurvix::FinalFrame(*this);
    if (!frame) return;
    const QPoint client = CentredCorner(screen->geometry(), size().grownBy(*frame)) +
                          QPoint(frame->left(), frame->top());
    if (client != geometry().topLeft()) kurvix::MoveClientTo(*this, client);
}

void TForm::HoldOuterPlace(QPoint outer) {
    // The frame's corner where the program put it, with the frame the window really got.
    const std::optional<QMargins> frame = kurvix::FinalFrame(*this);
    if (!frame) return;
    const QPoint client = outer + QPoint(frame->left(), frame->top());
    if (client != geometry().topLeft()) kurvix::MoveClientTo(*this, client);
}

void TForm::ComeBackWhereLeft() {
    // A manager that does not report places (weston's XWayland) keeps its own.
    if (!leftAt_ || kurvix::PlacesUnreported()) return;
    // The manager may still be letting the window go, and would put it somewhere of its own.
    kurvix::WaitUntilWithdrawn(*this);
    const QPoint client = *leftAt_ + QPoint(leftFrame_.left(), leftFrame_.top());
    if (client != geometry().topLeft()) kurvix::MoveClientTo(*this, client);
    GiveNativePlaceByClientArea();
    // Where the window system has it may differ from where Qt has it.
    kurvix::PlaceWithdrawn(*this, *leftAt_, leftFrame_);
}

void TForm::ResizeClient(int clientWidth, int clientHeight) {
    const QSize size(std::max(clientWidth, 1), std::max(clientHeight, 0) + MenuHeight(clientWidth));
    if (FixedSize()) {
        setFixedSize(size);
    } else {
        resize(size);
    }
    LayoutClient();
    SyncHiddenNativeGeometry();
}

void TForm::LayoutClient() {
    const int menuHeight = MenuHeight(width());
    // The bar keeps the height Qt lays its captions out for: taller, it would draw its bottom
    // line lower than under the captions, a broken line at a fractional scale factor. The rest
    // down to the client area is the window's background.
    if (menu_) menu_->setGeometry(0, 0, width(), std::min(menuHeight, BarHeight(width())));
    client_->setGeometry(0, menuHeight, width(), std::max(height() - menuHeight, 0));
}

void TForm::PlaceAtFirstShowing() {
    if (shownBefore_ || position_ != TPosition::poScreenCenter) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    MoveOuterTo(CentredCorner(screen->geometry(), {Width(), Height()}));
}

void TForm::FrameChanged() {
    // A place the X server does not show the window at is a momentary report: openbox hands a
    // window it hides back to the screen's corner for a moment, and the report comes in after
    // the window is shown again. What a window uncovered is reckoned from real places only;
    // until the place is real it is looked at again, a moment at most.
    if (!kurvix::PlaceSettled(*this)) {
        if (isVisible() && settleChecks_ < kSettleChecks) {
            ++settleChecks_;
            QTimer::singleShot(kSettleCheckMs, this, [this] { FrameChanged(); });
        }
        return;
    }
    settleChecks_ = 0;
    stacking_.FrameChanged(OnScreenOnce() ? OuterRect() : frameGeometry());
}

void TForm::Activated() {
    stacking_.BringToTop();
    if (focusGiven_) return;  // later activations: Qt gives the focus back to the last control
    focusGiven_ = true;
    for (const QPointer<QWidget>& control : tabOrder_) {
        if (control && control->isEnabled() && control->isVisibleTo(this)) {
            control->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}
