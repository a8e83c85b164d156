#include "windows/form/form.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "windows/form/frame_extents.h"
#include "windows/form/guarded.h"
#include "windows/form/paint_surface.h"
#include "windows/form/window_role.h"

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

// How long the window manager has to answer a question about a window's frame or place.
constexpr int kManagerAnswerMs = 500;
constexpr int kPlacementWaitMs = 2000;
// How long after it is on the screen a window's place may go unreported.
constexpr int kUnreportedPlaceMs = 250;

// Set once a manager has placed a window without reporting where (weston's XWayland). Such a
// manager takes a new window's place only from its creation, so no native window is made
// before the first showing, when its place is known.
bool placesUnreported = false;

// The program's windows from bottom to top.
std::vector<TForm*>& Stack() {
    static std::vector<TForm*> stack;
    return stack;
}

void BringToTop(TForm* form) {
    std::erase(Stack(), form);
    Stack().push_back(form);
}

// One short turn of the wait for the window system: its events are handled as soon as they
// come, the user's are not; after 2 ms without any the turn ends anyway.
void LetWindowSystemAnswer() {
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(2);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
}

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
    // A new window starts at the bottom.
    Stack().insert(Stack().begin(), this);
    SetWindowRole(this, borderStyle_ == TFormBorderStyle::bsDialog);
    // A poDefault window is never moved before its first showing: the window system places it.
}

TForm::~TForm() {
    std::erase(Stack(), this);
}

void TForm::SetVisible(bool value) {
    if (value == Visible()) return;
    if (value) {
        if (pendingFont_) {
            setFont(*pendingFont_);
            pendingFont_.reset();
        }
        // A window the user minimised comes back restored: a show brings it up.
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        if (position_ == TPosition::poDefault && !shownBefore_) {
            // Its place is the window system's choice, known once it is on the screen; the show
            // handler places other windows relative to it, so it runs then (before any of them
            // is shown, so nothing of it can be seen earlier).
            PutOnTop();
            shownBefore_ = true;
            WaitUntilPlaced();
            FormShow();
            return;
        }
        FormShow();
        FitDesignedOuterSize();
        PlaceAtFirstShowing();
        PutOnTop();
        const bool firstShowing = !shownBefore_;
        const bool firstCentred = firstShowing && position_ == TPosition::poScreenCenter;
        shownBefore_ = true;
        // Some managers (metacity, mutter) announce an empty frame for a window before it is
        // mapped: once it is framed, it is centred by the frame it really has.
        if (firstCentred) {
            CentreByFinalFrame();
        } else if (firstShowing && placesUnreported) {
            WaitUntilPlaced();  // where the manager really put it, as for the main window
        }
        return;
    }
    const bool wasActive = isActiveWindow();
    hide();
    if (wasActive) {
        if (TForm* next = TopmostVisible(this)) next->activateWindow();
    }
}

void TForm::PutOnTop() {
    BringToTop(this);
    show();
    raise();
    activateWindow();
}

int TForm::Left() const {
    return OuterPosition().x();
}
void TForm::SetLeft(int value) {
    MoveOuterTo({value, Top()});
}
int TForm::Top() const {
    return OuterPosition().y();
}
void TForm::SetTop(int value) {
    MoveOuterTo({Left(), value});
}
int TForm::Width() const {
    return OuterRect().width();
}
int TForm::Height() const {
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
    const std::vector<TForm*>& stack = Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it != except && (*it)->Visible()) return *it;
    }
    return nullptr;
}

void TForm::UncoverAll(const QRegion& area) {
    if (area.isEmpty()) return;
    for (TForm* form : Stack()) {
        if (form->Visible()) form->ScreenAreaUncovered(area);
    }
}

void TForm::UncoverBelow(const QRegion& area) const {
    if (area.isEmpty()) return;
    const std::vector<TForm*>& stack = Stack();
    const auto at = std::find(stack.begin(), stack.end(), this);
    for (auto it = stack.begin(); it != at; ++it) {
        if ((*it)->Visible()) (*it)->ScreenAreaUncovered(area);
    }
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
    lastFrame_ = frameGeometry();
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (lastFrame_.isNull()) return;
    const QRegion uncovered(lastFrame_);
    lastFrame_ = QRect();
    UncoverBelow(uncovered);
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

int TForm::MenuHeight(int width) const {
    if (!menu_) return 0;
    const int hinted = menu_->heightForWidth(width);
    const int height = hinted > 0 ? hinted : menu_->sizeHint().height();
    // The client area below the bar starts on a whole device pixel, so that a surface drawn
    // in device pixels lands on them exactly at any scale factor.
    const qreal ratio = devicePixelRatioF();
    for (int taller = height; taller < height + 8; ++taller) {
        const qreal device = taller * ratio;
        if (std::abs(device - std::round(device)) < 1e-3) return taller;
    }
    return height;
}

QSize TForm::FrameExtra() const {
    const QMargins frame = FrameMargins();
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

QMargins TForm::FrameMargins() const {
    if (OnScreenOnce()) {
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

QRect TForm::OuterRect() const {
    if (OnScreenOnce()) return frameGeometry();
    return geometry().marginsAdded(FrameMargins());
}

QPoint TForm::OuterPosition() const {
    // A window not made yet keeps the frame's corner it was given (the origin if none).
    if (!NativeMade()) return pos();
    return OuterRect().topLeft();
}

bool TForm::NativeMade() const {
    return testAttribute(Qt::WA_WState_Created) || OnScreenOnce();
}

void TForm::KnowFirstFrame() const {
    if (firstFrameAsked_ || shownBefore_ || placesUnreported) return;
    firstFrameAsked_ = true;
    auto* self = const_cast<TForm*>(this);
    const QPoint outer = OuterPosition();
    // From here on the native window exists, so positions given to it are its client area's.
    self->winId();
    firstFrame_ = kurvix::AnnouncedFrameExtents(self, kManagerAnswerMs);
    // A designed outer size and a place given before are kept with the frame now known.
    if (!designedOuter_.isEmpty()) self->ApplyOuterSize(designedOuter_);
    if (testAttribute(Qt::WA_Moved)) self->MoveOuterTo(outer);
}

void TForm::MoveOuterTo(QPoint outer) {
    if (!NativeMade()) {
        // The window system puts the frame's corner here when the window is first shown.
        move(outer);
        return;
    }
    const QMargins frame = FrameMargins();
    MoveClientTo(outer + QPoint(frame.left(), frame.top()));
    SyncHiddenNativeGeometry();
}

void TForm::MoveClientTo(QPoint client) {
    // move() places the client area at its argument plus the frame offset the widget knows.
    move(client - (geometry().topLeft() - pos()));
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

void TForm::WaitUntilPlaced() {
    if (!kurvix::ServerClientOrigin(this)) return;  // not on X11: the place is known at once
    QElapsedTimer waited;
    waited.start();
    // Where the X server has the client area is where the toolkit has it.
    const auto there = [this] {
        const std::optional<QPoint> origin = kurvix::ServerClientOrigin(this);
        if (!origin) return false;
        // At a fractional device pixel ratio the two roundings may differ by a pixel.
        const int slack = devicePixelRatioF() == 1.0 ? 0 : 1;
        const QPoint offset = *origin - geometry().topLeft();
        return std::abs(offset.x()) <= slack && std::abs(offset.y()) <= slack;
    };
    const auto exposed = [this] {
        const QWindow* native = windowHandle();
        return native && native->isExposed();
    };
    const auto placed = [&] {
        // Asked in this order, a window not on the screen yet costs no round trip to the server.
        if (!exposed() || !there()) return false;
        const std::optional<QMargins> frame = kurvix::AnnouncedFrameExtents(this, 0);
        return !frame || *frame == FrameMargins();
    };
    // Managers that report a place do so before the window is on the screen; one that still
    // has not a moment later will not.
    std::optional<qint64> exposedAt;
    bool asked = false;
    while (!placed() && waited.elapsed() < kPlacementWaitMs) {
        if (!exposedAt && exposed()) exposedAt = waited.elapsed();
        if (!asked && exposedAt && waited.elapsed() - *exposedAt >= kUnreportedPlaceMs &&
            !there()) {
            asked = true;
            TakeUnreportedPlace();
            continue;
        }
        LetWindowSystemAnswer();
    }
}

void TForm::TakeUnreportedPlace() {
    // The manager placed the window without a ConfigureNotify (weston's XWayland does so, and
    // tells the X server itself only when a request about the window comes): ask one that
    // changes nothing, give the server a moment, and take the place it then has, so that Left
    // and Top are where the window is.
    const std::optional<QPoint> before = kurvix::ServerClientOrigin(this);
    if (!before || !kurvix::ConfigureAsIs(this)) return;
    std::optional<QPoint> origin = before;
    QElapsedTimer waited;
    waited.start();
    while (origin == before && waited.elapsed() < kManagerAnswerMs) {
        LetWindowSystemAnswer();
        origin = kurvix::ServerClientOrigin(this);
    }
    if (!origin) return;
    // The server did not know the place itself until asked: such a manager keeps doing so.
    if (*origin != *before) placesUnreported = true;
    if (*origin != geometry().topLeft()) MoveClientTo(*origin);
}

void TForm::CentreByFinalFrame() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !kurvix::ServerClientOrigin(this)) return;  // not on X11: nothing more is known
    WaitUntilPlaced();
    // The frame announced once the manager has framed the window; a window that gets no
    // frame at all waits the whole moment, and stays where it is.
    std::optional<QMargins> frame;
    QElapsedTimer waited;
    waited.start();
    while (!(frame = kurvix::AnnouncedFrameExtents(this, 0)) || frame->isNull()) {
        if (waited.elapsed() >= kManagerAnswerMs) return;
        LetWindowSystemAnswer();
    }
    const QPoint client = CentredCorner(screen->geometry(), size().grownBy(*frame)) +
                          QPoint(frame->left(), frame->top());
    if (client != geometry().topLeft()) MoveClientTo(client);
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
    if (menu_) menu_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(height() - menuHeight, 0));
}

void TForm::PlaceAtFirstShowing() {
    if (shownBefore_ || position_ != TPosition::poScreenCenter) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    MoveOuterTo(CentredCorner(screen->geometry(), {Width(), Height()}));
}

void TForm::FrameChanged() {
    if (!Visible()) return;
    const QRect frame = frameGeometry();
    if (!lastFrame_.isNull() && frame != lastFrame_)
        UncoverBelow(QRegion(lastFrame_) - QRegion(frame));
    lastFrame_ = frame;
}

void TForm::Activated() {
    BringToTop(this);
    if (focusGiven_) return;  // later activations: Qt gives the focus back to the last control
    focusGiven_ = true;
    for (const QPointer<QWidget>& control : tabOrder_) {
        if (control && control->isEnabled() && control->isVisibleTo(this)) {
            control->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}
