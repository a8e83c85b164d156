#include "tools/worksheet_run.h"

#include <algorithm>

#include "tools/exercise_scene.h"
#include "tools/number_step_note.h"
#include "tools/output_file.h"
#include "tools/render_run.h"
#include "tools/sheet_run.h"
#include "worksheet/draw.h"
#include "worksheet/output.h"

namespace kurvix {

struct WorksheetRun::Book {
    std::string path;
    long firstLine = 0;
    OutputFile file;
    std::unique_ptr<WorksheetPdf> pdf;
    bool undrawn = false;  // a page holds text the fonts cannot draw: the PDF is not written
};

namespace {

// Why a worksheet drawn is not written: a text of it that the fonts cannot draw (it would show
// as boxes); empty when there is none.
std::string Undrawn(const std::string& text) {
    if (text.empty()) return {};
    return "the fonts cannot draw the worksheet's text '" + text +
           "': no font draws every one of its characters; nothing is written";
}

// The same, for what this thread has just drawn.
std::string UndrawnText() {
    return Undrawn(TakeUndrawnText());
}

// The copies asked for, each with what its files' names get before the extension.
std::vector<std::pair<DrawForm, std::string>> Copies(const RenderOptions& options) {
    std::vector<std::pair<DrawForm, std::string>> copies;
    const bool background = !options.transparent;
    if (options.copy != WorksheetCopy::Solution) copies.push_back({{false, background}, ""});
    if (options.copy != WorksheetCopy::Student)
        copies.push_back(
            {{true, background}, options.copy == WorksheetCopy::Both ? "-solution" : ""});
    return copies;
}

}  // namespace

// A line's scene with the lines it printed, and its PNG and SVG pictures drawn into memory.
struct WorksheetRun::Prepared final : PreparedLine {
    std::vector<std::string> lines;
    ExerciseScene scene;
    double captionWidth = -1;  // a sheet's exercise's, measured ahead
    struct Picture {
        std::string path;
        bool png = false;
        std::string bytes, error, undrawn;
    };
    std::vector<Picture> pictures;

    Picture* Find(const std::string& path, bool png) {
        for (Picture& picture : pictures)
            if (picture.path == path && picture.png == png) return &picture;
        return nullptr;
    }
};

std::unique_ptr<PreparedLine> WorksheetRun::Prepare(const RenderOptions& options) {
    auto prepared = std::make_unique<Prepared>();
    prepared->scene = RunExerciseScene(
        options, [&](std::string_view text) { prepared->lines.emplace_back(text); });
    const ExerciseScene& scene = prepared->scene;
    // A sheet's pages are drawn when it is finished; a line that is refused draws nothing.
    if (!scene.drawn || (options.strict && !scene.misread.empty()) ||
        !CheckWorksheetFonts().empty())
        return prepared;
    if (options.sheet != SheetPaper::None) {
        // What laying the exercise out on its sheet measures, measured here beside the other
        // lines: its caption, and the bold face of the exercise numbers read and shaped once.
        prepared->captionWidth = CaptionWidth(scene.exercise);
        NumberWidth("1");
        return prepared;
    }
    const WorksheetSize size{scene.plane, options.unit, options.dpi};
    for (const auto& [form, suffix] : Copies(options)) {
        for (const bool png : {true, false}) {
            const auto& path = png ? options.pngPath : options.svgPath;
            if (!path || !CheckWorksheetSize(size, png).empty()) continue;
            Prepared::Picture& picture = prepared->pictures.emplace_back();
            picture.path = WithSuffix(*path, suffix);
            picture.png = png;
            const ByteSink sink = [&picture](std::string_view bytes) { picture.bytes += bytes; };
            picture.error = png ? WriteWorksheetPng(scene.exercise, size, form, sink)
                                : WriteWorksheetSvg(scene.exercise, size, form, sink);
            picture.undrawn = TakeUndrawnText();
        }
    }
    return prepared;
}

WorksheetRun::WorksheetRun(int jobs) : sheets_(std::make_unique<SheetRun>(jobs)) {}
WorksheetRun::~WorksheetRun() = default;

int WorksheetRun::Render(long line, const RenderOptions& options, PreparedLine* ahead,
                         const LineSink& out, const FailSink& fail) {
    Prepared* const prepared = static_cast<Prepared*>(ahead);
    ExerciseScene scene;
    double captionWidth = -1;
    if (prepared) {
        captionWidth = prepared->captionWidth;
        for (const std::string& text : prepared->lines) out(text);
        scene = std::move(prepared->scene);
    } else {
        scene = RunExerciseScene(options, out);
    }
    if (!scene.drawn) return kRenderNoFigure;
    if (const std::string error = CheckWorksheetFonts(); !error.empty()) {
        fail(line, error);
        return kRenderWriteFailed;
    }
    // Read leniently as the program reads it, but not silently: a solution sheet must not show
    // another equation than the one meant without a word.
    for (const std::string& misread : scene.misread)
        fail(line, (options.strict ? "--strict: " : "warning: ") + misread);
    if (options.strict && !scene.misread.empty()) return kRenderBadUsage;
    for (const std::string& note : scene.notes) fail(line, "note: " + note);
    // A file is either a sheet's or a worksheet's of its own, never both.
    const bool sheet = options.sheet != SheetPaper::None;
    for (const auto* path : {&options.pdfPath, &options.pngPath, &options.svgPath}) {
        if (!*path) continue;
        bool other = !sheet && sheets_->LineWriting(**path) != 0;
        for (const auto& book : books_) other = other || (sheet && book->path == **path);
        if (other) {
            fail(line, **path + (sheet ? " holds worksheets of their own from an earlier line; a "
                                         "sheet needs a file of its own"
                                       : " is a sheet's from an earlier line; give this line "
                                         "--sheet too, or another file"));
            return kRenderBadUsage;
        }
    }
    if (options.sheet != SheetPaper::None)
        return sheets_->Add(line, options, std::move(scene), fail, captionWidth);

    const WorksheetExercise& exercise = scene.exercise;
    const WorksheetSize size{scene.plane, options.unit, options.dpi};
    NoteNumberStep(line, WorksheetPageFor(exercise, size, false), fail);
    if (options.copy == WorksheetCopy::Both &&
        ((options.pngPath && OutputFile::DescriptorOf(*options.pngPath)) ||
         (options.svgPath && OutputFile::DescriptorOf(*options.svgPath)) ||
         (options.pdfPath && OutputFile::DescriptorOf(*options.pdfPath)))) {
        fail(line, "--copy both writes two files each; name files, not standard output");
        return kRenderBadUsage;
    }
    const auto copies = Copies(options);

    int status = kRenderOk;
    const auto report = [&](const std::string& error, int failure) {
        if (error.empty()) return false;
        fail(line, error);
        status = std::max(status, failure);
        return true;
    };
    const auto write = [&](const std::string& path, bool png, auto draw) {
        if (report(CheckWorksheetSize(size, png), kRenderBadUsage)) return;
        status = std::max(status, Meet(path, fail));
        OutputFile file;
        std::string error;
        if (!file.Open(path, error)) {
            report(error, kRenderWriteFailed);
            return;
        }
        // A failure of the drawing itself leaves nothing behind: the file is not committed.
        if (Prepared::Picture* const drawn = prepared ? prepared->Find(path, png) : nullptr) {
            if (report(drawn->error, kRenderWriteFailed)) return;
            if (report(Undrawn(drawn->undrawn), kRenderNoFigure)) return;
            file.Write(drawn->bytes);
            drawn->bytes = std::string();
        } else {
            if (report(draw([&](std::string_view bytes) { file.Write(bytes); }),
                       kRenderWriteFailed))
                return;
            if (report(UndrawnText(), kRenderNoFigure)) return;
        }
        if (!file.Commit(error)) report(error, kRenderWriteFailed);
    };
    for (const auto& copy : copies) {
        // Named, not bound: the lambdas below capture them.
        const DrawForm& form = copy.first;
        const std::string& suffix = copy.second;
        if (options.pngPath)
            write(WithSuffix(*options.pngPath, suffix), true, [&](const ByteSink& sink) {
                return WriteWorksheetPng(exercise, size, form, sink);
            });
        if (options.svgPath)
            write(WithSuffix(*options.svgPath, suffix), false, [&](const ByteSink& sink) {
                return WriteWorksheetSvg(exercise, size, form, sink);
            });
        if (options.pdfPath && !report(CheckWorksheetSize(size, false), kRenderBadUsage)) {
            const std::string path = WithSuffix(*options.pdfPath, suffix);
            Book* book = nullptr;
            for (const auto& open : books_)
                if (SameOutput(open->path, path)) book = open.get();
            if (!book) {
                auto fresh = std::make_unique<Book>();
                std::string error;
                // Its pages wait without a descriptor: a batch may make any number of PDFs.
                if (!fresh->file.OpenDeferred(path, error)) {
                    report(error, kRenderWriteFailed);
                    return status;
                }
                fresh->path = path;
                fresh->firstLine = line;
                OutputFile* file = &fresh->file;
                fresh->pdf = std::make_unique<WorksheetPdf>(
                    [file](std::string_view bytes) { file->Write(bytes); });
                books_.push_back(std::move(fresh));
                book = books_.back().get();
            }
            book->pdf->AddPage(exercise, size, form);
            if (report(UndrawnText(), kRenderNoFigure)) book->undrawn = true;
        }
    }
    return status;
}

int WorksheetRun::Commit(Book& book, const FailSink& fail) {
    if (book.undrawn) return kRenderNoFigure;  // reported with its page, left as it was
    std::string error = book.pdf->Finish();
    if (error.empty() && book.file.Commit(error)) return kRenderOk;
    fail(book.firstLine, error);  // a PDF that failed is left as it was
    return kRenderWriteFailed;
}

int WorksheetRun::Finish(const FailSink& fail) {
    int status = sheets_->Finish(fail);
    for (const auto& book : books_) status = std::max(status, Commit(*book, fail));
    books_.clear();
    return status;
}

int WorksheetRun::Meet(const std::string& path, const FailSink& fail) {
    int status = kRenderOk;
    for (auto book = books_.begin(); book != books_.end();) {
        if (!SameOutput((*book)->path, path)) {
            ++book;
            continue;
        }
        status = std::max(status, Commit(**book, fail));
        book = books_.erase(book);
    }
    return status;
}

}  // namespace kurvix
