// kurvix-render and the worksheet program it hands a batch over to, as processes: what either
// leaves behind when the other ends early, and what is reported.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kurvix {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A program started with pipes on its standard input and output and a file for its errors.
class Process {
  public:
    Process(const std::vector<std::string>& args, const fs::path& folder, const fs::path& errors) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        for (int fd : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const fs::path saved = fs::current_path();
        fs::current_path(folder);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        fs::current_path(saved);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Process() {
        CloseInput();
        if (out_ >= 0) close(out_);
        if (pid_ > 0) Wait();
    }

    pid_t Pid() const { return pid_; }
    void Send(const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t n = write(in_, text.data() + at, text.size() - at);
            if (n <= 0) return;
            at += std::size_t(n);
        }
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // Reads the output until it holds `text`; false at its end.
    bool ReadUntil(const std::string& text) {
        while (out.find(text) == std::string::npos)
            if (!ReadSome()) return false;
        return true;
    }
    // Reads the output to its end: every process that holds it has ended.
    void ReadToEnd() {
        while (ReadSome()) {
        }
    }
    int Wait() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

    std::string out;

  private:
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        out.append(buffer, std::size_t(n));
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

class WorksheetProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("kurvix_worksheet_process_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Errors() const { return Contents(dir_ / "errors"); }
    // The files left in the folder but the errors.
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "errors") names.push_back(entry.path().filename());
        return names;
    }

    // Runs `command` through the shell in the folder, its errors to the errors file; its exit
    // status, -1 for a signal.
    int Shell(const std::string& command) const {
        const std::string whole = "cd '" + dir_.string() + "' && " + command + " 2>errors";
        const int wait = std::system(whole.c_str());
        return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    }

    static std::string PdfLine(int i) {
        return "--figure parabola --field 1 --field 0 --field -" + std::to_string(i) +
               " --style worksheet --pdf book.pdf\n";
    }

    fs::path dir_;
};

// kurvix-render ended in the middle of a batch leaves the PDF that its lines were making as it
// was: the worksheet program ends with it and writes nothing of what was cut off.
TEST_F(WorksheetProcess, ABatchCutOffWritesNoPdf) {
    for (const int signal : {SIGKILL, SIGTERM}) {
        Process render({KURVIX_RENDER, "--batch", "-"}, dir_, dir_ / "errors");
        ASSERT_GT(render.Pid(), 0);
        for (int i = 1; i <= 30; ++i) render.Send(PdfLine(i));
        ASSERT_TRUE(render.ReadUntil("30: ")) << render.out << Errors();
        kill(render.Pid(), signal);
        render.ReadToEnd();  // both programs have ended
        const int status = render.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Left(), std::vector<std::string>{}) << "signal " << signal;
    }
}

// A line that starts with a NUL byte is passed on as a line like any other, not taken for the
// end of the batch.
TEST_F(WorksheetProcess, ALineOfANulByteIsALineOfTheBatch) {
    Process render({KURVIX_RENDER, "--batch", "-"}, dir_, dir_ / "errors");
    render.Send(PdfLine(1));
    render.Send(std::string("\0\n", 2));
    render.Send(std::string("\0\0\n", 3));
    render.Send(PdfLine(2));
    render.CloseInput();
    render.ReadToEnd();
    const int status = render.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << Errors();
    EXPECT_NE(Errors().find("line 2: "), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("line 3: "), std::string::npos) << Errors();
    EXPECT_NE(render.out.find("4: INFO:"), std::string::npos) << render.out;
    EXPECT_TRUE(Contents(dir_ / "book.pdf").starts_with("%PDF-")) << Errors();
}

// The worksheet program ended by a signal is reported, with the signal.
TEST_F(WorksheetProcess, AWorksheetProgramEndedByASignalIsReported) {
    Process render({KURVIX_RENDER, "--batch", "-"}, dir_, dir_ / "errors");
    render.Send(PdfLine(1));
    ASSERT_TRUE(render.ReadUntil("1: ")) << Errors();
    // The worksheet program is kurvix-render's only child.
    const std::string children = Contents("/proc/" + std::to_string(render.Pid()) + "/task/" +
                                          std::to_string(render.Pid()) + "/children");
    const pid_t worksheet = pid_t(std::atol(children.c_str()));
    ASSERT_GT(worksheet, 0) << children;
    kill(worksheet, SIGKILL);
    render.CloseInput();
    render.ReadToEnd();
    const int status = render.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(Errors().find("line 1: "), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("was ended by signal 9 (Killed)"), std::string::npos) << Errors();
    EXPECT_FALSE(fs::exists(dir_ / "book.pdf"));
}

constexpr const char* kSheet = "--figure parabola --field 1 --field -3 --field 2 --style worksheet";

// Two pictures of one worksheet scene named by one file or descriptor are refused as they are
// for the exact frame, whichever two kinds they are, and nothing is written.
TEST_F(WorksheetProcess, OneFileNamedForTwoPicturesIsRefused) {
    fs::create_directory(dir_ / "sd");
    const struct {
        const char* pictures;
        const char* message;
    } cases[] = {
        {"--png - --pdf /dev/stdout >f", "--png and --pdf name the same file '/dev/stdout'"},
        {"--png q.x --svg q.x", "--png and --svg name the same file 'q.x'"},
        {"--svg sd/q.x --pdf ./sd/../sd/q.x", "--svg and --pdf name the same file"},
        {"--png /dev/fd/1 --svg - >f", "--png and --svg name the same file '-'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shell(std::string(KURVIX_RENDER) + " " + kSheet + " " + c.pictures), 2)
            << c.pictures;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.pictures << ": " << Errors();
        EXPECT_FALSE(fs::exists(dir_ / "q.x") || fs::exists(dir_ / "sd" / "q.x")) << c.pictures;
        EXPECT_TRUE(!fs::exists(dir_ / "f") || fs::file_size(dir_ / "f") == 0) << c.pictures;
        fs::remove(dir_ / "f");
    }
}

// Lines of a batch that name one PDF, however spelt, make one book of pages; a later line's
// picture at that name is what is left there, as it is for any file written twice.
TEST_F(WorksheetProcess, TheLastLineNamingAFileLeavesItsPicture) {
    fs::create_directory(dir_ / "sd");
    const std::string book = std::string(kSheet) + " --pdf ";
    const struct {
        std::vector<std::string> lines;
        const char* left;  // what the file starts with
        int pages;         // a PDF's pages
    } cases[] = {
        {{book + "sd/o.pdf", book + "./sd/o.pdf", book + "sd/o.pdf"}, "%PDF-", 3},
        {{book + "sd/o.pdf", book + "./sd/o.pdf", book + "sd/o.pdf",
          "--figure line --field 2 --png sd/o.pdf"},
         "\x89PNG",
         0},
        {{book + "sd/o.pdf", std::string(kSheet) + " --svg sd//o.pdf"}, "<?xml", 0},
        {{"--figure line --field 2 --png sd/o.pdf", book + "sd/./o.pdf", book + "sd/o.pdf"},
         "%PDF-",
         2},
    };
    for (const auto& c : cases) {
        fs::remove(dir_ / "sd" / "o.pdf");
        std::string batch;
        for (const std::string& line : c.lines) batch += line + "\n";
        std::ofstream(dir_ / "batch.txt") << batch;
        EXPECT_EQ(Shell(std::string(KURVIX_RENDER) + " --batch batch.txt >/dev/null"), 0)
            << batch << Errors();
        EXPECT_TRUE(Contents(dir_ / "sd" / "o.pdf").starts_with(c.left)) << batch;
        if (c.pages) {
            std::ofstream(dir_ / "count.sh") << "pdfinfo sd/o.pdf | sed -n 's/^Pages: *//p' >pages";
            Shell("sh count.sh");
            EXPECT_EQ(Contents(dir_ / "pages"), std::to_string(c.pages) + "\n") << batch;
        }
    }
}

// A standard descriptor closed when kurvix-render starts is closed for the worksheet program
// too: naming it is an error reported as the exact frame reports it, with the scene's lines.
TEST_F(WorksheetProcess, AClosedDescriptorStaysClosedForTheWorksheetProgram) {
    for (const char* closed : {"--png /dev/stdin <&-", "--pdf /dev/fd/0 <&-"}) {
        EXPECT_EQ(Shell(std::string(KURVIX_RENDER) + " " + kSheet + " " + closed + " >out"), 1)
            << closed;
        EXPECT_NE(Errors().find("it is not open for writing"), std::string::npos)
            << closed << ": " << Errors();
        EXPECT_NE(Contents(dir_ / "out").find("INFO:root 1: 1.00000000"), std::string::npos)
            << closed;
    }
}

// A worksheet whose text the fonts cannot draw is not written, whichever kind of picture, and
// has the exit status of a worksheet not drawn: here the worksheet font with a third of it
// zeroed, in a mount namespace of the test's own, so that some characters draw nothing.
TEST_F(WorksheetProcess, TextThatTheFontsCannotDrawIsNotWritten) {
    const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    ASSERT_TRUE(fs::exists(font)) << "the worksheet font is missing";
    std::string damaged = Contents(font);
    std::fill(damaged.begin() + long(damaged.size() / 3),
              damaged.begin() + long(2 * damaged.size() / 3), '\0');
    std::ofstream(dir_ / "damaged.ttf", std::ios::binary) << damaged;
    const auto inNamespace = [&](const std::string& command) {
        std::ofstream(dir_ / "run.sh")
            << "mount --bind damaged.ttf " << font.string() << " && " << command << " >/dev/null\n";
        return Shell(std::string(geteuid() == 0 ? "unshare -m" : "unshare -rm") + " sh run.sh");
    };
    EXPECT_EQ(inNamespace(std::string(KURVIX_RENDER) + " " + kSheet +
                          " --png w.png --svg w.svg --pdf w.pdf"),
              3)
        << Errors();
    EXPECT_NE(Errors().find("the fonts cannot draw the worksheet's text"), std::string::npos)
        << Errors();
    std::ofstream(dir_ / "batch.txt") << PdfLine(1) << PdfLine(2);
    EXPECT_EQ(inNamespace(std::string(KURVIX_RENDER) + " --batch batch.txt"), 3) << Errors();
    std::vector<std::string> left = Left();
    std::erase_if(left, [](const std::string& name) {
        return name == "damaged.ttf" || name == "batch.txt" || name == "run.sh";
    });
    EXPECT_EQ(left, std::vector<std::string>{});
}

// The worksheet's fonts are read from their folder alone. A namespace of the test's own puts
// an empty file system over the machine's fonts, with `files` of that folder copied back into
// it, and runs `command` there: a fresh machine with only the project's fonts, or a broken one.
class WorksheetFonts : public WorksheetProcess {
  protected:
    void SetUp() override {
        WorksheetProcess::SetUp();
        if (!folder_.is_absolute()) GTEST_SKIP() << "the fonts are beside the program";
    }

    int WithFontsOnly(const std::vector<std::string>& files, const std::string& command) {
        fs::create_directories(dir_ / "keep");
        for (const std::string& file : files) fs::copy_file(folder_ / file, dir_ / "keep" / file);
        // Every font of the machine hidden where the folder is among them.
        const fs::path machine = "/usr/share/fonts";
        const fs::path hidden =
            folder_.string().starts_with(machine.string() + "/") ? machine : folder_;
        std::ofstream(dir_ / "run.sh")
            << "mount -t tmpfs none '" << hidden.string() << "' && mkdir -p '" << folder_.string()
            << "' && { cp keep/* '" << folder_.string() << "/' 2>/dev/null; true; } && " << command
            << " >/dev/null\n";
        const int status =
            Shell(std::string(geteuid() == 0 ? "unshare -m" : "unshare -rm") + " sh run.sh");
        fs::remove_all(dir_ / "keep");
        fs::remove(dir_ / "run.sh");
        return status;
    }

    const fs::path folder_ = KURVIX_WORKSHEET_FONT_DIR;
};

// One command gives the same bytes every time, and on a machine with only the project's fonts
// the same as on one with many: no date, no font that happens to be installed.
TEST_F(WorksheetFonts, TheSameBytesEveryRunAndWithOnlyTheProjectsFonts) {
    // A worksheet of its own and an A4 sheet, whose numbers and title are bold.
    const std::string run =
        std::string(KURVIX_RENDER) + " " + kSheet +
        " --pdf w.pdf --svg w.svg --png w.png >/dev/null && " KURVIX_RENDER " " + kSheet +
        " --sheet a4 --title Parabolas --pdf s.pdf --svg s.svg --png s.png";
    const std::vector<std::string> names = {"w.pdf", "w.svg", "w.png", "s.pdf", "s.svg", "s.png"};
    const auto files = [&] {
        std::vector<std::string> bytes;
        for (const std::string& name : names) bytes.push_back(Contents(dir_ / name));
        for (const std::string& name : names) fs::remove(dir_ / name);
        return bytes;
    };
    ASSERT_EQ(Shell(run), 0) << Errors();
    const std::vector<std::string> first = files();
    ASSERT_EQ(Shell(run), 0) << Errors();
    EXPECT_TRUE(files() == first);
    ASSERT_EQ(WithFontsOnly({"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}, run), 0) << Errors();
    const std::vector<std::string> fresh = files();
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(first[i].empty()) << names[i];
        EXPECT_TRUE(fresh[i] == first[i]) << names[i];
    }
    // The date that would differ from one second to the next is left out; SOURCE_DATE_EPOCH
    // gives one, as reproducible builds set it.
    EXPECT_EQ(first[0].find("/CreationDate"), std::string::npos);
    ASSERT_EQ(Shell("SOURCE_DATE_EPOCH=1700000000 " KURVIX_RENDER " " + std::string(kSheet) +
                    " --pdf d.pdf >/dev/null && pdfinfo -isodates d.pdf >info"),
              0)
        << Errors();
    EXPECT_NE(Contents(dir_ / "info").find("CreationDate:    2023-11-14T22:13:20Z"),
              std::string::npos)
        << Contents(dir_ / "info");
}

// A font file that is missing, or is no font, is named, with the status of a file not written,
// and nothing is written; the bold one too, though only a sheet sets text in it.
TEST_F(WorksheetFonts, AMissingOrBrokenFontFileIsNamed) {
    const std::string draw =
        std::string(KURVIX_RENDER) + " " + kSheet + " --pdf w.pdf --svg w.svg --png w.png";
    const std::string regular = (folder_ / "DejaVuSerif.ttf").string();
    const std::string bold = (folder_ / "DejaVuSerif-Bold.ttf").string();
    EXPECT_EQ(WithFontsOnly({}, draw), 1);
    EXPECT_NE(Errors().find("the worksheet font " + regular + " cannot be read"), std::string::npos)
        << Errors();
    EXPECT_EQ(WithFontsOnly({"DejaVuSerif.ttf"}, draw), 1);
    EXPECT_NE(Errors().find("the worksheet font " + bold + " cannot be read"), std::string::npos)
        << Errors();
    // Not a font: the bold face's file in the upright's place is one, so a text file is taken.
    std::ofstream(dir_ / "notes.txt") << "not a font\n";
    EXPECT_EQ(WithFontsOnly({"DejaVuSerif-Bold.ttf"}, "cp notes.txt '" + regular + "' && " + draw),
              1);
    EXPECT_NE(Errors().find("the worksheet font " + regular + " is not a font"), std::string::npos)
        << Errors();
    fs::remove(dir_ / "notes.txt");
    EXPECT_EQ(Left(), std::vector<std::string>{});
}

// A worksheet program beside kurvix-render that cannot be run is the one named; where there is
// none, both places it was looked for are named, for a run and for a batch.
TEST_F(WorksheetProcess, AWorksheetProgramThatCannotRunIsNamed) {
    fs::copy_file(KURVIX_RENDER, dir_ / "kurvix-render");
    const std::string beside = (dir_ / "kurvix-worksheet").string();
    std::ofstream(dir_ / "batch.txt") << kSheet << " --png w.png\n";
    std::ofstream(beside) << "not a program\n";
    fs::permissions(beside, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Shell(std::string("./kurvix-render ") + kSheet + " --png w.png"), 1);
    EXPECT_NE(
        Errors().find("cannot run " + beside + " for the worksheet: " + std::strerror(EACCES)),
        std::string::npos)
        << Errors();
    fs::remove(beside);
    // The second place is the installed one, relative to kurvix-render's folder.
    const std::string nowhere =
        "cannot run the worksheet program, neither " + beside + " nor " + dir_.string() + "/../";
    for (const std::string& run : {std::string("./kurvix-render ") + kSheet + " --png w.png",
                                   std::string("./kurvix-render --batch batch.txt")}) {
        EXPECT_NE(Shell(run), 0) << run;
        EXPECT_NE(Errors().find(nowhere), std::string::npos) << run << ": " << Errors();
        EXPECT_NE(Errors().find("/kurvix-worksheet, for the worksheet: " +
                                std::string(std::strerror(ENOENT))),
                  std::string::npos)
            << run << ": " << Errors();
    }
}

// A --unit too large for any page is refused with its size, not an overflowed one, and nothing
// is drawn.
TEST_F(WorksheetProcess, AHugeUnitIsRefusedWithoutOverflow) {
    for (const char* unit : {"10000000000000000cm", "1000000000000000000000000000000cm"})
        for (const char* picture : {"--png w.png", "--pdf w.pdf"}) {
            EXPECT_EQ(Shell(std::string(KURVIX_RENDER) + " " + kSheet + " --unit " + unit + " " +
                            picture + " >/dev/null"),
                      2)
                << unit << " " << picture;
            EXPECT_NE(Errors().find("the worksheet would be >999999999999999x>999999999999999 "),
                      std::string::npos)
                << Errors();
            EXPECT_FALSE(fs::exists(dir_ / "w.png") || fs::exists(dir_ / "w.pdf"));
        }
}

// The PDFs of a batch take no descriptor each while their pages wait: far more of them than the
// process may have descriptors are written, and the pictures of the lines after them too.
TEST_F(WorksheetProcess, AnyNumberOfPdfsFitInFewDescriptors) {
    std::ofstream batch(dir_ / "batch.txt");
    for (int i = 1; i <= 200; ++i)
        batch << kSheet << " --pdf b" << i << ".pdf\n" << kSheet << " --pdf b1.pdf\n";
    batch << "--figure line --png last.png\n";
    batch.close();
    EXPECT_EQ(
        Shell(std::string("ulimit -n 32 && ") + KURVIX_RENDER + " --batch batch.txt >/dev/null"), 0)
        << Errors();
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(Contents(dir_ / ("b" + std::to_string(i) + ".pdf")).starts_with("%PDF-")) << i;
    EXPECT_TRUE(Contents(dir_ / "last.png").starts_with("\x89PNG"));
    Shell("pdfinfo b1.pdf | sed -n 's/^Pages: *//p' >pages");
    EXPECT_EQ(Contents(dir_ / "pages"), "201\n");
}

}  // namespace
}  // namespace kurvix
