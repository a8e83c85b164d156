#pragma once
// The application object: it titles the program, creates the windows in order (the first one
// becomes the main window), runs the event loop until the main window closes, and is the one
// place where a failure that escaped an event handler is reported (it installs itself as the
// failure reporter of the guarded handlers).

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "engine/arithmetic/math_errors.h"
#include "windows/form/form.h"
#include "windows/form/task_bar.h"

class TApplication;
// The program's application object while it exists.
extern TApplication* Application;

class TApplication {
  public:
    // Needs a QApplication.
    TApplication();
    // Destroys the windows, the last created first, and clears their references.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Constructs a window, leaves it hidden and stores it in `reference`.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        if (!mainForm_) {
            mainForm_ = form.get();
        } else {
            taskBar_.KeepOff(*form);
        }
        TForm* created = form.get();
        created->SetCloseHook([this, created] { return CloseRequested(created); });
        forms_.push_back(std::move(form));
        clearReferences_.push_back([&reference] { reference = nullptr; });
    }

    // Shows the main window and handles events until it is closed.
    int Run();
    // What Run does before the event loop: the main window goes on the screen.
    void ShowMainForm();
    // Asks the event loop to end.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }
    // The hidden window that owns every other window on Windows (none elsewhere).
    QWindow* OwnerWindow() const { return taskBar_.Owner(); }

    // The error box: the failure's message and a full stop, the title as caption, a stop icon
    // and an OK button; the other windows take no input while it is open.
    void HandleException(const kurvix::Exception& failure);

  private:
    // Closing the main window ends the program; once it is ending, every window closes.
    bool CloseRequested(const TForm* form);

    QString title_;
    // The task bar shows the main window alone; it outlives the windows.
    kurvix::TaskBarEntry taskBar_;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<std::function<void()>> clearReferences_;
    bool terminated_ = false;
    bool running_ = false;  // inside the event loop of Run
};
