#include "windows/form/application.h"

#include <QAccessible>
#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <string>

#include "windows/form/error_box.h"
#include "windows/form/fonts.h"
#include "windows/form/guarded.h"
#include "windows/form/system_colors.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
    Application = this;
    kurvix::SetFailureReporter(
        [this](const kurvix::Exception& failure) { HandleException(failure); });
}

TApplication::~TApplication() {
    while (!forms_.empty()) forms_.pop_back();
    for (const auto& clear : clearReferences_) clear();
    if (Application == this) {
        Application = nullptr;
        kurvix::SetFailureReporter(nullptr);
    }
}

bool TApplication::CloseRequested(const TForm* form) {
    if (form == mainForm_) {
        Terminate();
        return true;
    }
    return terminated_;
}

void TApplication::Initialize() {
    // The program ends when its main window closes, not when the last window does.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    // Window faces in the button-face colour that the plot frame is cleared to.
    QPalette palette = QApplication::style()->standardPalette();
    for (const auto role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, kurvix::ToQColor(kurvix::clBtnFace));
    palette.setColor(QPalette::Base, kurvix::ToQColor(kurvix::clWindow));
    palette.setColor(QPalette::WindowText, kurvix::ToQColor(kurvix::clBlack));
    palette.setColor(QPalette::Text, kurvix::ToQColor(kurvix::clBlack));
    palette.setColor(QPalette::ButtonText, kurvix::ToQColor(kurvix::clBlack));
    QApplication::setPalette(palette);
    kurvix::LoadCarriedFonts();
    // Accessibility is set up now, before any window is built: it looks for the session bus,
    // and without one it starts a helper process to find it. Forking is cheapest while the
    // program is small, and what it has written by then is all that is copied afterwards.
    QAccessible::isActive();
}

void TApplication::SetTitle(const QString& title) {
    title_ = title;
    // The application name names the program to the desktop; unlike a display name it is not
    // added to every window's caption.
    QCoreApplication::setApplicationName(title);
}

int TApplication::Run() {
    ShowMainForm();
    if (terminated_) return 0;
    running_ = true;
    const int status = QApplication::exec();
    running_ = false;
    return status;
}

void TApplication::ShowMainForm() {
    if (mainForm_) kurvix::RunGuarded([this] { mainForm_->SetVisible(true); });
}

void TApplication::Terminate() {
    terminated_ = true;
    // Ends the loop without asking the windows first: quit() would try to close each window,
    // and a secondary window only hides on a close.
    if (running_) QCoreApplication::exit(0);
}

void TApplication::HandleException(const kurvix::Exception& failure) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    const std::string message = failure.Message();
    const QRect frame = kurvix::ShowErrorBox(
        title_, QString::fromLatin1(message.data(), qsizetype(message.size())) + '.',
        taskBar_.Owner());
    // The windows below the box repaint what it covered, and the window that was active is
    // active again.
    kurvix::UncoverAll(QRegion(frame));
    if (active && active->isVisible()) active->activateWindow();
}
