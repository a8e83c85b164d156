#include "tools/worksheet_run.h"

#include <algorithm>

#include "scene/render_scene.h"
#include "scene/worksheet_draw.h"
#include "scene/worksheet_figure.h"
#include "scene/worksheet_output.h"
#include "tools/output_file.h"
#include "tools/render_run.h"

namespace kurvix {

struct WorksheetRun::Book {
    std::string path;
    long firstLine = 0;
    OutputFile file;
    std::unique_ptr<WorksheetPdf> pdf;
    bool undrawn = false;  // a page holds text the fonts cannot draw: the PDF is not written
};

namespace {

// Why a worksheet just drawn is not written: a text of it that the fonts cannot draw (it
// would show as boxes); empty when there is none.
std::string UndrawnText() {
    const std::string text = TakeUndrawnText();
    if (text.empty()) return {};
    return "the fonts cannot draw the worksheet's text '" + text +
           "': no font draws every one of its characters; nothing is written";
}

}  // namespace

WorksheetRun::WorksheetRun() = default;
WorksheetRun::~WorksheetRun() = default;

int WorksheetRun::Render(long line, const RenderOptions& options, const LineSink& out,
                         const FailSink& fail) {
    // The scene itself draws no picture: only its lines and its plot state are wanted.
    RenderOptions draw = options;
    draw.pngPath.reset();
    draw.svgPath.reset();
    draw.pdfPath.reset();
    std::vector<std::string> info;
    bool drawn = true;
    RenderScene scene(draw, [&](std::string_view text) {
        if (text.starts_with("INFO:")) info.emplace_back(text.substr(5));
        if (text.starts_with("REFUSED ") || text.starts_with("ERROR ")) drawn = false;
        out(text);
    });
    scene.Run();
    if (!drawn) return kRenderNoFigure;

    const WorksheetFigure figure =
        MakeWorksheetFigure(options.window, scene.Texts(), scene.State(), info);
    const WorksheetSize size{FramePlane(options.width, options.height), options.unit, options.dpi};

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
        if (report(draw([&](std::string_view bytes) { file.Write(bytes); }), kRenderWriteFailed))
            return;
        if (report(UndrawnText(), kRenderNoFigure)) return;
        if (!file.Commit(error)) report(error, kRenderWriteFailed);
    };
    if (options.pngPath)
        write(*options.pngPath, true,
              [&](const ByteSink& sink) { return WriteWorksheetPng(figure, size, sink); });
    if (options.svgPath)
        write(*options.svgPath, false,
              [&](const ByteSink& sink) { return WriteWorksheetSvg(figure, size, sink); });
    if (options.pdfPath && !report(CheckWorksheetSize(size, false), kRenderBadUsage)) {
        Book* book = nullptr;
        for (const auto& open : books_)
            if (SameOutput(open->path, *options.pdfPath)) book = open.get();
        if (!book) {
            auto fresh = std::make_unique<Book>();
            std::string error;
            // Its pages wait without a descriptor: a batch may make any number of PDFs.
            if (!fresh->file.OpenDeferred(*options.pdfPath, error)) {
                report(error, kRenderWriteFailed);
                return status;
            }
            fresh->path = *options.pdfPath;
            fresh->firstLine = line;
            OutputFile* file = &fresh->file;
            fresh->pdf = std::make_unique<WorksheetPdf>(
                [file](std::string_view bytes) { file->Write(bytes); });
            books_.push_back(std::move(fresh));
            book = books_.back().get();
        }
        book->pdf->AddPage(figure, size);
        if (report(UndrawnText(), kRenderNoFigure)) book->undrawn = true;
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
    int status = kRenderOk;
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
