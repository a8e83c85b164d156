// The real windows under a long run of random commands on Qt's offscreen platform: menu
// commands, texts typed or pasted into the fields of the open entry window, "Draw" in every
// window, resizes of the main window's client area from 1 x 1 to 3000 x 2000, windows moved over
// the plot and closed by their close box. Every error box is answered as soon as it shows.
//
// It checks that nothing crashes (and, in the sanitizer build, that nothing is reported), that
// the window rules hold after every command, that only the three arithmetic failures reach the
// error box, and that the heap grows only with the info memo and with what the edit boxes keep
// of the keys typed into them. It prints the bytes per info line and the peak RSS.
//
//   KURVIX_SOAK_COMMANDS   number of commands (default 10000)

#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QTest>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/plot/figures.h"
#include "tests/soak/memory_use.h"
#include "tests/soak/soak_random.h"
#include "tests/soak/soak_text.h"
#include "tests/support/error_box_answerer.h"
#include "tests/support/events.h"
#include "tests/support/platform_notes.h"
#include "windows/about.h"
#include "windows/ellipse.h"
#include "windows/entry_form.h"
#include "windows/form/application.h"
#include "windows/form/button.h"
#include "windows/form/edit.h"
#include "windows/frac_line.h"
#include "windows/frac_parabel.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/line.h"
#include "windows/parabel.h"

namespace {

constexpr std::uint32_t kSeed = 20241222;
constexpr int kDefaultCommands = 10000;
// What may stay allocated for each line of the info memo, and for each character typed into an
// edit box or replaced there: an edit box keeps every change in its undo history (Qt's line
// edit does not limit it), about 20 bytes a character in a vector that doubles as it grows.
// Both are generous: a leak of anything the size of a drawing shows far beyond them.
constexpr double kBytesPerInfoLine = 4096;
constexpr double kBytesPerKeyIntoField = 64;

int CommandCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KURVIX_SOAK_COMMANDS", &ok);
    return ok && count > 0 ? count : kDefaultCommands;
}

void Flush() {
    kurvix::test::FlushEvents();
}

std::array<TEntryForm*, 5> EntryForms() {
    return {ParabelForm, FParabelForm, Lineform, FLineForm, Ellipseform};
}

// The menu command that opens the entry window.
QAction* OpenCommand(const TEntryForm* form) {
    switch (form->Window()) {
        case kurvix::EntryWindow::Parabel:
            return Form1->Parabel1;
        case kurvix::EntryWindow::FracParabel:
            return Form1->Parabel2;
        case kurvix::EntryWindow::Line:
            return Form1->Line1;
        case kurvix::EntryWindow::FracLine:
            return Form1->Line2;
        case kurvix::EntryWindow::Ellipse:
            return Form1->Ellipse1;
    }
    return nullptr;
}

const char* FormName(const TEntryForm* form) {
    switch (form->Window()) {
        case kurvix::EntryWindow::Parabel:
            return "ParabelForm";
        case kurvix::EntryWindow::FracParabel:
            return "FParabelForm";
        case kurvix::EntryWindow::Line:
            return "Lineform";
        case kurvix::EntryWindow::FracLine:
            return "FLineForm";
        case kurvix::EntryWindow::Ellipse:
            return "Ellipseform";
    }
    return "?";
}

TEntryForm* VisibleEntryForm() {
    for (TEntryForm* form : EntryForms())
        if (form->Visible()) return form;
    return nullptr;
}

std::vector<TForm*> VisibleSecondaryForms() {
    std::vector<TForm*> visible;
    for (TForm* form : std::initializer_list<TForm*>{ParabelForm, FParabelForm, Lineform, FLineForm,
                                                     Ellipseform, InfoForm, AboutBox})
        if (form->Visible()) visible.push_back(form);
    return visible;
}

// One key typed as a Latin-1 keyboard types it: printable characters come with their text,
// Tab and Return with their keys, other control characters with a key no control knows.
void TypeKey(QWidget* target, char c) {
    const auto code = static_cast<unsigned char>(c);
    Qt::Key key = Qt::Key_unknown;
    QString text = QString(QChar::fromLatin1(c));
    if (c == '\t') {
        key = Qt::Key_Tab;
    } else if (c == '\n' || c == '\r') {
        key = Qt::Key_Return;
    } else if (c == '\b') {
        key = Qt::Key_Backspace;
    } else if (code == 0x7f) {
        key = Qt::Key_Delete;
        text.clear();
    } else if ((code >= 'a' && code <= 'z') || (code >= 0xe0 && code <= 0xfe && code != 0xf7)) {
        key = Qt::Key(code - 0x20);  // letters have the key of their capital
    } else if ((code >= 0x20 && code < 0x7f) || code >= 0xa0) {
        key = Qt::Key(code);
    }
    QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::NoModifier);
}

struct MemorySample {
    std::size_t heap;
    std::size_t rss;
    int infoLines;
    qsizetype infoChars;
    std::size_t pixmapCache;     // what emptying Qt's pixmap cache gave back
    std::size_t keysIntoFields;  // characters typed, pasted or replaced in the edit boxes so far
};

}  // namespace

class Soak : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void randomCommands();
    void cleanupTestCase();

  private:
    void RunCommand(SoakRandom& random);
    void ChooseMenuCommand(SoakRandom& random);
    void TypeIntoField(SoakRandom& random);
    void PressDraw(SoakRandom& random);
    void ResizeMainWindow(SoakRandom& random);
    void CloseWindow(SoakRandom& random);
    void MoveWindow(SoakRandom& random);
    // What must hold after every command; empty when it does.
    QString BrokenRule(int infoLinesBefore) const;
    // The same windows at the same size, so that two samples differ only by what has grown.
    MemorySample Sample();

    std::unique_ptr<TApplication> application_;
    std::unique_ptr<kurvix::test::ErrorBoxAnswerer> answerer_;
    std::map<std::string, int> done_;
    std::size_t keysIntoFields_ = 0;
};

void Soak::initTestCase() {
    // The test library has installed its log by now; the filter goes in front of it.
    kurvix::test::QuietPlatformNotes();
    answerer_ = std::make_unique<kurvix::test::ErrorBoxAnswerer>();
    application_ = std::make_unique<TApplication>();
    kurvix::StartUp(*application_);
    application_->ShowMainForm();
    Flush();
    QVERIFY(Form1->Visible());
}

void Soak::cleanupTestCase() {
    application_.reset();
    Flush();
    answerer_.reset();
}

void Soak::randomCommands() {
    SoakRandom random(kSeed);
    const int commands = CommandCount();
    const int warmUp = std::max(commands / 10, 1);
    MemorySample afterWarmUp{};
    for (int i = 0; i < commands; ++i) {
        if (i == warmUp) afterWarmUp = Sample();
        const int infoLinesBefore = InfoForm->Memo1->Lines().Count();
        RunCommand(random);
        if (QTest::currentTestFailed()) return;
        const QString broken = BrokenRule(infoLinesBefore);
        QVERIFY2(broken.isEmpty(),
                 qPrintable(QStringLiteral("after command %1: %2").arg(i).arg(broken)));
    }
    const MemorySample atEnd = Sample();

    const QStringList allowed = {
        QStringLiteral("Kurvix|Invalid floating point operation."),
        QStringLiteral("Kurvix|Floating point division by zero."),
        QStringLiteral("Kurvix|Floating point overflow."),
    };
    std::map<QString, int> boxes;
    for (const kurvix::test::SeenBox& box : answerer_->Seen()) {
        const QString seen = box.caption + QLatin1Char('|') + box.text;
        QVERIFY2(allowed.contains(seen), qPrintable(QStringLiteral("error box: ") + seen));
        ++boxes[seen];
    }

    std::printf("soak: %d commands, seed %u\n", commands, unsigned(kSeed));
    for (const auto& [what, count] : done_) std::printf("  %-28s %6d\n", what.c_str(), count);
    for (const auto& [text, count] : boxes)
        std::printf("  error box %-40s %6d\n", qPrintable(text.section(QLatin1Char('|'), 1)),
                    count);
    const int lines = atEnd.infoLines - afterWarmUp.infoLines;
    const std::size_t keys = atEnd.keysIntoFields - afterWarmUp.keysIntoFields;
    const double heapGrowth = double(atEnd.heap) - double(afterWarmUp.heap);
    const double rssGrowth = double(atEnd.rss) - double(afterWarmUp.rss);
    std::printf("  info memo: %d lines, %lld characters at the end; %d lines after the warm-up\n",
                atEnd.infoLines, static_cast<long long>(atEnd.infoChars), lines);
    std::printf("  characters typed, pasted or replaced in fields after the warm-up: %zu\n", keys);
    if (atEnd.heap > 0)
        std::printf("  heap growth after the warm-up: %.0f KiB\n", heapGrowth / 1024);
    if (lines > 0) {
        if (atEnd.heap > 0)
            std::printf("  heap growth per info line: %.0f bytes\n", heapGrowth / lines);
        std::printf("  RSS growth per info line:  %.0f bytes\n", rssGrowth / lines);
    }
    if (atEnd.heap > 0)
        std::printf("  Qt's pixmap cache, emptied before counting: %.1f MiB\n",
                    double(atEnd.pixmapCache) / (1 << 20));
    std::printf("  peak RSS: %.1f MiB\n", double(PeakRss()) / (1 << 20));
    std::fflush(stdout);

    // Under AddressSanitizer the heap is the sanitizer's, with freed blocks held back in
    // quarantine; it finds leaks on its own at exit.
    if (atEnd.heap > 0) {
        const double budget = kBytesPerInfoLine * lines + kBytesPerKeyIntoField * double(keys);
        QVERIFY2(heapGrowth <= budget,
                 qPrintable(QStringLiteral("the heap grew by %1 bytes; %2 info lines and %3 "
                                           "characters typed into fields allow %4")
                                .arg(heapGrowth)
                                .arg(lines)
                                .arg(keys)
                                .arg(budget)));
    }
}

void Soak::RunCommand(SoakRandom& random) {
    const int pick = random.Below(100);
    if (pick < 20) {
        ChooseMenuCommand(random);
    } else if (pick < 50) {
        TypeIntoField(random);
    } else if (pick < 75) {
        PressDraw(random);
    } else if (pick < 83) {
        ResizeMainWindow(random);
    } else if (pick < 93) {
        CloseWindow(random);
    } else {
        MoveWindow(random);
    }
    Flush();
}

void Soak::ChooseMenuCommand(SoakRandom& random) {
    const std::array<QAction*, 7> commands = {Form1->Parabel1, Form1->Line1, Form1->Ellipse1,
                                              Form1->Parabel2, Form1->Line2, Form1->Info1,
                                              Form1->About2};
    QAction* command = commands[std::size_t(random.Below(int(commands.size())))];
    ++done_["menu " + command->text().toStdString()];
    command->trigger();
}

void Soak::TypeIntoField(SoakRandom& random) {
    TEntryForm* form = VisibleEntryForm();
    if (!form) {
        form = EntryForms()[std::size_t(random.Below(5))];
        OpenCommand(form)->trigger();
        Flush();
    }
    const auto fields = kurvix::FieldsOf(form->Window());
    TEdit* edit = form->Field(std::size_t(random.Below(int(fields.size()))));
    QVERIFY(edit);
    // Entered by keyboard, the field selects its text, so what is typed replaces it.
    edit->setFocus(Qt::TabFocusReason);
    const std::string text = SoakText(random);
    keysIntoFields_ += text.size() + std::size_t(edit->selectedText().size());
    if (random.Percent(25)) {
        // Pasted: tabs and control characters land in the text as they are.
        ++done_["paste into a field"];
        edit->insert(QString::fromLatin1(text.data(), qsizetype(text.size())));
        return;
    }
    // Typed key by key at whatever has the focus: a tab moves on to the next control, and a
    // blank typed while "Draw" has the focus presses it.
    ++done_["type into a field"];
    for (const char c : text) {
        QWidget* target = QApplication::focusWidget();
        TypeKey(target ? target : edit, c);
        Flush();
    }
}

void Soak::PressDraw(SoakRandom& random) {
    TEntryForm* form = EntryForms()[std::size_t(random.Below(5))];
    if (!form->Visible()) {
        OpenCommand(form)->trigger();
        Flush();
    }
    ++done_[std::string("Draw in ") + FormName(form)];
    auto* button = form->Client()->findChild<TButton*>(QStringLiteral("Button1"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void Soak::ResizeMainWindow(SoakRandom& random) {
    int width = random.Spread(1, 3000);
    int height = random.Spread(1, 2000);
    if (random.Percent(5)) width = 1, height = 1;
    if (random.Percent(5)) width = 3000, height = 2000;
    ++done_["resize the main window"];
    Form1->SetClientWidth(width);
    Form1->SetClientHeight(height);
}

void Soak::CloseWindow(SoakRandom& random) {
    const std::vector<TForm*> visible = VisibleSecondaryForms();
    if (visible.empty()) return;
    TForm* form = visible[std::size_t(random.Below(int(visible.size())))];
    if (form == AboutBox) {
        // The About box has no close box; "OK" closes it.
        ++done_["OK in the About box"];
        QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        return;
    }
    ++done_["close box"];
    form->close();
}

void Soak::MoveWindow(SoakRandom& random) {
    const std::vector<TForm*> visible = VisibleSecondaryForms();
    if (visible.empty()) return;
    TForm* form = visible[std::size_t(random.Below(int(visible.size())))];
    ++done_["move a window over the plot"];
    form->move(Form1->Left() + random.Between(-100, 700), Form1->Top() + random.Between(-100, 600));
}

QString Soak::BrokenRule(int infoLinesBefore) const {
    if (!Form1->Visible()) return QStringLiteral("the main window is hidden");
    if (QApplication::activeModalWidget()) return QStringLiteral("a modal box is still open");
    int entryWindows = 0;
    for (const TEntryForm* form : EntryForms()) entryWindows += form->Visible() ? 1 : 0;
    if (entryWindows > 1) return QStringLiteral("%1 entry windows are open").arg(entryWindows);
    if (InfoForm->Memo1->Lines().Count() < infoLinesBefore)
        return QStringLiteral("the info memo lost lines");
    const QRect frame = Form1->Bevel1.BoundsRect();
    if (frame != QRect(0, 0, Form1->ClientWidth(), Form1->ClientHeight()))
        return QStringLiteral("Bevel1 is %1,%2 %3x%4 in a client area of %5x%6")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(Form1->ClientWidth())
            .arg(Form1->ClientHeight());
    return {};
}

MemorySample Soak::Sample() {
    for (TForm* form : VisibleSecondaryForms()) form->SetVisible(false);
    Form1->SetClientWidth(600);
    Form1->SetClientHeight(450);
    Flush();
    // Qt's pixmap cache keeps the styled frames of every palette an edit box has had; Qt bounds
    // it (at 10 MiB by default), so it is emptied before the heap is counted.
    const std::size_t heap = HeapInUse();
    QPixmapCache::clear();
    const std::size_t pixmapCache = heap - std::min(heap, HeapInUse());
    malloc_trim(0);
    return {HeapInUse(),
            CurrentRss(),
            InfoForm->Memo1->Lines().Count(),
            InfoForm->Memo1->toPlainText().size(),
            pixmapCache,
            keysIntoFields_};
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KURVIX_TEST_SCREEN);
    QApplication application(argc, argv);
    Soak soak;
    return QTest::qExec(&soak, argc, argv);
}

#include "soak_test.moc"
