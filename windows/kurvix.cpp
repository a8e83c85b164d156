/*
 * Builds the main window, with its paint surface, plot and menu bar, and runs the menu commands
 * that hide and show the other windows. A draw request enters at PressDraw and goes to the plot; a
 * repaint comes from the surface through PaintMainWindow and FormPaint to the same plot. Figure
 * commands are constant tables of steps, which Perform carries out in order. The other windows are
 * reached through global pointers, so they must exist before this window is first shown or a
 * command is chosen.
 */
#include "windows/kurvix.h"

#include <QApplication>
#include <span>

#include "engine/plot/paint_main_window.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/entry_form.h"
#include "windows/form/application.h"
#include "windows/form/fonts.h"
#include "windows/form/menu.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/line.h"
#include "windows/parabel.h"

TForm1* Form1 = nullptr;

namespace {

// The window system gives a new main window this client area.
constexpr int kFirstClientWidth = 600;
constexpr int kFirstClientHeight = 450;

// The windows the menu commands hide and show.
enum class MenuWindow { Parabel, FParabel, Line, FLine, Ellipse, Info };

// The step tables are compile-time constants and cannot hold the windows themselves, so they name
// them and the pointer is looked up when a step runs.
TForm* WindowOf(MenuWindow window) {
    switch (window) {
        case MenuWindow::Parabel:
            return ParabelForm;
        case MenuWindow::FParabel:
            return FParabelForm;
        case MenuWindow::Line:
            return Lineform;
        case MenuWindow::FLine:
            return FLineForm;
        case MenuWindow::Ellipse:
            return Ellipseform;
        case MenuWindow::Info:
            return InfoForm;
    }
    // Each enumerator returns above. A new one needs its own case, because Perform uses the result
    // without a null test.
    return nullptr;
}

// One step of a menu command: a window hidden or shown.
struct VisibilityStep {
    MenuWindow window;
    bool visible;
};
constexpr VisibilityStep Hide(MenuWindow window) {
    return {window, false};
}
constexpr VisibilityStep Show(MenuWindow window) {
    return {window, true};
}

// The figure commands' steps, each command in its own order. The order is the stacking: every
// hide hands the activation to another window and uncovers part of the screen, which is
// repainted in that order, and the chosen window, hidden before it is shown, comes up on top
// and active only as the last show.
using enum MenuWindow;
// Info is not among the steps, so an open report window stays on the screen.
constexpr VisibilityStep kParabel1[] = {Hide(Line),    Hide(FLine),   Hide(FParabel),
                                        Hide(Ellipse), Hide(Parabel), Show(Parabel)};
// Here Info is hidden after the line window is shown, so that hide happens with the chosen window
// already up.
constexpr VisibilityStep kLine1[] = {Hide(Parabel), Hide(Ellipse), Hide(FParabel), Hide(FLine),
                                     Hide(Line),    Show(Line),    Hide(Info)};
// Ellipse is hidden second but shown last; the steps between them take Info and the other entry
// windows away.
constexpr VisibilityStep kEllipse1[] = {Hide(Parabel), Hide(Ellipse), Hide(Info),   Hide(FParabel),
                                        Hide(FLine),   Hide(Line),    Show(Ellipse)};
// Like kParabel1, this leaves Info as it is.
constexpr VisibilityStep kParabel2[] = {Hide(Parabel), Hide(Ellipse), Hide(FParabel),
                                        Hide(FLine),   Hide(Line),    Show(FParabel)};
constexpr VisibilityStep kLine2[] = {Hide(Parabel), Hide(Ellipse), Hide(Info), Hide(FParabel),
                                     Hide(FLine),   Hide(Line),    Show(FLine)};

// Takes a command's steps in their order.
void Perform(std::span<const VisibilityStep> steps) {
    // SetVisible is called for windows already in the wanted state too, so a table needs no
    // knowledge of what is open.
    for (const VisibilityStep& step : steps) WindowOf(step.window)->SetVisible(step.visible);
}

}  // namespace

// Later members are built from earlier ones: Bevel1 from the surface, frame_ from Bevel1, plot_
// from the canvas and frame_. C++ initialises members in the order the class declares them, not in
// the order of this list, so the declarations must keep that order.
TForm1::TForm1()
    : TForm(QStringLiteral("Kurvix"), TFormBorderStyle::bsSizeable, TPosition::poDefault,
            DesignScale::ForScreen(120)),
      surface_(new TPaintSurface(kFirstClientWidth, kFirstClientHeight,
                                 [this] {
                                     // The callback captures only this and reads surface_ and
                                     // frame_ when it runs. It may be handed over before they are
                                     // set, but must not be called until they are.
                                     kurvix::PaintMainWindow([this] { FormPaint(); }, frame_,
                                                             surface_->Canvas());
                                 })),
      Bevel1(*surface_, Scale()(QRect(0, 0, 393, 353))),
      frame_(Bevel1),
      plot_(surface_->Canvas(), frame_, fields_, info_) {
    setObjectName(QStringLiteral("Form1"));
    SetWindowFont(kurvix::DesignFont("MS Sans Serif", 13, Scale()));
    surface_->setObjectName(QStringLiteral("Surface"));
    SetPaintSurface(surface_);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The bar's captions in the desktop's menu font, like the items of its drop-down menus;
    // the window's own design font draws no text.
    QFont menuFont = QApplication::font("QMenu");
    // Marks every property of the font as set on purpose. Otherwise Qt could fill in properties
    // from the window's design font, which the bar inherits as its child.
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    MainMenu1->setFont(menuFont);
    // Entries appear in the order they are added, and a submenu must exist before its commands.
    // The handlers capture this, which holds because the bar is a child of the form.
    File1 = kurvix::AddSubmenu(MainMenu1, QStringLiteral("File1"), QStringLiteral("File"));
    Exit1 = kurvix::AddCommand(File1, QStringLiteral("Exit1"), QStringLiteral("Exit"),
                               [this] { Exit1Click(); });
    Function1 =
        kurvix::AddSubmenu(MainMenu1, QStringLiteral("Function1"), QStringLiteral("Function"));
    Normal1 = kurvix::AddSubmenu(Function1, QStringLiteral("Normal1"), QStringLiteral("Normal"));
    Parabel1 = kurvix::AddCommand(Normal1, QStringLiteral("Parabel1"), QStringLiteral("Parabel"),
                                  [this] { parabel1Click(); });
    Line1 = kurvix::AddCommand(Normal1, QStringLiteral("Line1"), QStringLiteral("Line"),
                               [this] { Line1Click(); });
    Ellipse1 = kurvix::AddCommand(Normal1, QStringLiteral("Ellipse1"), QStringLiteral("Ellipse"),
                                  [this] { Ellipse1Click(); });
    Fraction1 =
        kurvix::AddSubmenu(Function1, QStringLiteral("Fraction1"), QStringLiteral("Fraction"));
    // The captions Parabel and Line occur under both Normal and Fraction; the object names and
    // handlers keep the two pairs apart.
    Parabel2 = kurvix::AddCommand(Fraction1, QStringLiteral("Parabel2"), QStringLiteral("Parabel"),
                                  [this] { Parabel2Click(); });
    Line2 = kurvix::AddCommand(Fraction1, QStringLiteral("Line2"), QStringLiteral("Line"),
                               [this] { Line2Click(); });
    N1 = kurvix::AddSeparator(Function1, QStringLiteral("N1"));
    Info1 = kurvix::AddCommand(Function1, QStringLiteral("Info1"), QStringLiteral("Parabel Info"),
                               [this] { Info1Click(); });
    Help1 = kurvix::AddSubmenu(MainMenu1, QStringLiteral("Help1"), QStringLiteral("Help"));
    About2 = kurvix::AddCommand(Help1, QStringLiteral("About2"), QStringLiteral("About Kurvix"),
                                [this] { About2Click(); });
    SetMenu(MainMenu1);

    SetClientWidth(kFirstClientWidth);
    SetClientHeight(kFirstClientHeight);
    // Comes last, so the entry windows get this form as their target only once its surface, plot
    // and menu are complete.
    TEntryForm::SetDrawTarget(this);
}

TForm1::~TForm1() {
    // The target is a plain pointer to this form, so it is cleared before the members it leads to
    // are destroyed.
    TEntryForm::SetDrawTarget(nullptr);
}

void TForm1::FormShow() {
    InfoForm->SetTop(Top() + 10);
    // Puts Info's right edge 10 pixels short of the client width, counted from the window's left
    // edge. With Left 100, client width 600 and an Info width of 200, its left is 100 + 600 - 10 -
    // 200 = 490.
    InfoForm->SetLeft(Left() + ClientWidth() - 10 - InfoForm->Width());
    // The casts give the braced list one common type. All five windows get the same place, so a
    // newly chosen one appears where the last one was.
    for (TForm* entry : {static_cast<TForm*>(ParabelForm), static_cast<TForm*>(Lineform),
                         static_cast<TForm*>(FLineForm), static_cast<TForm*>(FParabelForm),
                         static_cast<TForm*>(Ellipseform)}) {
        entry->SetTop(Top() + 50);
        entry->SetLeft(Left() + 10);
    }
}

void TForm1::FormResize() {
    // The plot frame is measured in device pixels: the client area as the screen has it.
    const QSize client = surface_->DeviceSize();
    // frame_ was built on Bevel1, so this is how a new window size reaches the plot. It replaces
    // the scaled 393 by 353 given in the constructor.
    Bevel1.SetHeight(client.height());
    Bevel1.SetWidth(client.width());
}

void TForm1::FormPaint() {
    plot_.FormPaint();
}

void TForm1::Exit1Click() {
    Close();
}

void TForm1::parabel1Click() {
    Perform(kParabel1);
}

void TForm1::Line1Click() {
    Perform(kLine1);
}

void TForm1::Ellipse1Click() {
    Perform(kEllipse1);
}

void TForm1::Parabel2Click() {
    Perform(kParabel2);
}

void TForm1::Line2Click() {
    Perform(kLine2);
}

void TForm1::Info1Click() {
    // Hidden first for the same reason as in the figure commands: a window that is already open,
    // perhaps under others, is shown anew and comes up on top.
    InfoForm->SetVisible(false);
    InfoForm->SetVisible(true);
}

void TForm1::About2Click() {
    // Shown without a hide before it, unlike Info, so an open box is not taken off the screen
    // first.
    AboutBox->SetVisible(true);
}

void TForm1::PressDraw(kurvix::EntryWindow window, std::span<const std::string> texts,
                       kurvix::EntryWindowActions& actions) {
    // The destructor runs after plot_.PressDraw however that ends, by return or by exception, so
    // whatever was drawn until then is handed to ShowDrawing.
    struct ShowWhenDone {
        TPaintSurface& surface;
        ~ShowWhenDone() { surface.ShowDrawing(); }
    } show{*surface_};
    plot_.PressDraw(window, texts, actions);
}
