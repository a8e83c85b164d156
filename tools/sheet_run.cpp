/*
 * Gathers exercises into sheets and draws all their files at the end. Add finds or opens the sheet
 * for a line's file names, numbers the exercise and lays out its panel, refusing it, or shrinking
 * it under --fit, when it is larger than a page. Finish spreads the panels over pages, lists the
 * files to make and runs them as ordered jobs: threads draw each file into memory, and the results
 * are written and reported in list order. The drawing closures point into the sheets and into
 * tables local to Finish, so these must stay in place until the jobs are done.
 */
#include "tools/sheet_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>

#include "tools/exercise_scene.h"
#include "tools/number_step_note.h"
#include "tools/ordered_jobs.h"
#include "tools/output_file.h"
#include "tools/render_run.h"
#include "worksheet/draw.h"
#include "worksheet/output.h"
#include "worksheet/sheet.h"

namespace kurvix {
namespace {

// Room on both sides of a caption for the exercise's number, in points.
constexpr double kNumberRoom = 6;

// An inch is 72 points or 25.4 mm, so 72 points show as 25.4, while 283.5 points, 100.01 mm, show
// as 100 once the ".0" is cut.
std::string Millimetres(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", points * 25.4 / 72);
    std::string shown = text;
    if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown;
}

// Lays out the exercise's panel at `unit` points. The exercise's number must be set already, as
// its width counts twice: a caption of 200 points with a number of 10 asks for 200 + 2 * (10 + 6)
// = 232.
WorksheetPage PanelFor(const ExerciseScene& scene, double captionWidth, double unit) {
    const std::string& number = scene.exercise.number;
    return LayOutPage(scene.plane, unit, captionWidth + 2 * (NumberWidth(number) + kNumberRoom),
                      int(scene.exercise.figures.size()));
}

bool ToStandardOutput(const std::optional<std::string>& path) {
    return path && OutputFile::DescriptorOf(*path).has_value();
}

}  // namespace

std::string WithSuffix(const std::string& path, const std::string& suffix) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.rfind('.');
    // There is no extension to split at when the name has no dot, begins with it, as in out/.png,
    // or has it only in a folder: in out.d/sheet the dot is at 3 and the slash at 5, so the suffix
    // goes to the end.
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash + 2))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// The settings come from the line that opened the sheet; later lines naming the same files add
// only their exercises, and their own settings are not read into it.
struct SheetRun::Sheet {
    long firstLine = 0;
    SheetSettings settings;
    bool letters = false;
    std::optional<std::string> pdf, png, svg;
    WorksheetCopy copy = WorksheetCopy::Solution;
    int dpi = 300;
    bool transparent = false;
    std::vector<SheetExercise> exercises;
};

SheetRun::SheetRun(int jobs) : jobs_(jobs) {}
SheetRun::~SheetRun() = default;

int SheetRun::Add(long line, const RenderOptions& options, ExerciseScene scene,
                  const FailSink& fail, double captionWidth) {
    Sheet* sheet = nullptr;
    // All three paths must match as written, absent ones included. At most one sheet can match,
    // since a new one is opened only when none does.
    for (const auto& open : sheets_)
        if (open->pdf == options.pdfPath && open->png == options.pngPath &&
            open->svg == options.svgPath)
            sheet = open.get();
    if (!sheet) {
        auto fresh = std::make_unique<Sheet>();
        fresh->firstLine = line;
        fresh->settings = {options.sheet, options.landscape, options.title, options.nameLine};
        fresh->letters = options.letters;
        fresh->pdf = options.pdfPath;
        fresh->png = options.pngPath;
        fresh->svg = options.svgPath;
        fresh->copy = options.copy;
        fresh->dpi = options.dpi;
        fresh->transparent = options.transparent;
        // The title and --copy checks come before the push_back, so a line refused by them leaves
        // no sheet behind for later lines to join.
        if (std::string error = CheckTitle(fresh->settings); !error.empty()) {
            fail(line, error);
            return kRenderBadUsage;
        }
        if (options.copy == WorksheetCopy::Both &&
            (ToStandardOutput(options.pdfPath) || ToStandardOutput(options.pngPath) ||
             ToStandardOutput(options.svgPath))) {
            fail(line, "--copy both writes two files each; name files, not standard output");
            return kRenderBadUsage;
        }
        sheets_.push_back(std::move(fresh));
        sheet = sheets_.back().get();
    }
    const SheetArea area = SheetAreaOf(sheet->settings);
    const double across = area.right - area.left, down = area.bottom - area.top;
    // Counted from the exercises accepted so far, so a refused one uses up no number. It must
    // precede PanelFor, which measures the number.
    scene.exercise.number = ExerciseNumber(sheet->exercises.size(), sheet->letters);

    // At the true unit, or refused with the largest unit that fits; --fit takes that one.
    const double asked = UnitPoints(options.unit, options.dpi, false);
    if (captionWidth < 0) captionWidth = CaptionWidth(scene.exercise);
    WorksheetPage panel = PanelFor(scene, captionWidth, asked);
    if (panel.width > across + 1e-9 || panel.height > down + 1e-9) {
        const double planeWidth = scene.plane.right - scene.plane.left;
        const double planeHeight = scene.plane.top - scene.plane.bottom;
        const double fixedWidth = panel.width - panel.PlotWidth();
        // Margins and the height outside the plot are taken off the page first, the rest is
        // divided by the plane's size, and the smaller quotient wins. With 453.6 points left for a
        // plane 10 units wide that is 45.36 points, or 16.002 mm, cut to 16. Rounding up could
        // overflow the page, and the message below offers this figure for --unit.
        double largest = std::min((across - kMarginLeft - kMarginRight) / planeWidth,
                                  (down - (panel.height - panel.PlotHeight())) / planeHeight);
        // Down to a tenth of a millimetre, as it is written.
        largest = std::floor(largest * 25.4 / 72 * 10 + 1e-9) / 10 * 72 / 25.4;
        const bool captionFits = fixedWidth <= across + 1e-9 || panel.PlotWidth() < fixedWidth;
        const std::string size = Millimetres(panel.width) + " x " + Millimetres(panel.height) +
                                 " mm at " + Millimetres(asked) + " mm a unit";
        const std::string room = "a page of " + PaperName(sheet->settings.paper) +
                                 (sheet->settings.landscape ? " in landscape" : "") + " holds (" +
                                 Millimetres(across) + " x " + Millimetres(down) + " mm)";
        WorksheetPage smaller;
        // The comma operator lays out `smaller` only once the first two tests hold, then measures
        // it for real. Past the return below, `smaller` is therefore filled in and can replace the
        // panel.
        const bool fits = largest > 0 && captionFits &&
                          (smaller = PanelFor(scene, captionWidth, largest),
                           smaller.width <= across + 1e-9 && smaller.height <= down + 1e-9);
        if (!fits) {
            fail(line, "--sheet: the exercise is " + size + ", " + room +
                           ", and its caption does not fit at any unit");
            return kRenderBadUsage;
        }
        if (!options.fit) {
            fail(line, "--sheet: the exercise is " + size + ", more than " + room +
                           "; the largest unit that fits is " + Millimetres(largest) +
                           "mm (--unit " + Millimetres(largest) + "mm, or --fit)");
            return kRenderBadUsage;
        }
        // Only a note, though it goes through `fail`: the exercise is accepted and the result
        // stays kRenderOk.
        fail(line, "note: --fit: the exercise is drawn at " + Millimetres(largest) +
                       "mm a unit, not " + Millimetres(asked) + "mm, to fit " + room);
        panel = smaller;
    }
    NoteNumberStep(line, panel, fail);
    sheet->exercises.push_back({std::move(scene.exercise), panel, {}});
    return kRenderOk;
}

long SheetRun::LineWriting(const std::string& path) const {
    for (const auto& sheet : sheets_)
        for (const auto* name : {&sheet->pdf, &sheet->png, &sheet->svg})
            if (*name && (**name == path || WithSuffix(**name, "-solution") == path))
                return sheet->firstLine;
    return 0;
}

int SheetRun::Finish(const FailSink& fail) {
    // Every file of every sheet, in the order they are written: each drawn by any thread, then
    // written and reported in this order.
    struct Laid {
        const Sheet* sheet;
        std::vector<std::vector<PanelPlace>> pages;
        SheetArea area;
    };
    struct File {
        long line = 0;
        std::string path;
        std::string refusal;  // why it is not drawn at all
        std::function<std::string(const ByteSink&)> draw;
        // What drawing it gave: its bytes, or a failure, and text the fonts could not draw.
        std::string bytes, error, undrawn;
    };
    // The labels of the solution's marks are placed once for every file, by a few threads of
    // their own, exercise by exercise in the order they are drawn, while the files are drawn:
    // the search for their places is the larger part of drawing a solution, the longest of the
    // files. A file that comes to an exercise first places its labels itself, or waits for the
    // thread placing them.
    struct Placing {
        SheetExercise* exercise;
        MarkLabels labels;
        std::once_flag once;
    };
    // A deque, because a once_flag can be neither moved nor copied and the hooks below keep
    // references to the elements, which emplace_back at the end of a deque leaves valid. Student
    // sheets and exercises without points get no entry.
    std::deque<Placing> placing;
    for (const auto& sheet : sheets_)
        if (sheet->copy != WorksheetCopy::Student)
            for (SheetExercise& exercise : sheet->exercises)
                if (!exercise.exercise.points.empty()) {
                    Placing& p = placing.emplace_back();
                    p.exercise = &exercise;
                    // The hook refers to the deque's element, not to this block's local name, so
                    // it works after the loop. Callers share one result and get a pointer into
                    // `placing`.
                    exercise.labels = [&p] {
                        std::call_once(p.once, [&p] {
                            p.labels = PlaceMarkLabels(p.exercise->panel, p.exercise->exercise);
                        });
                        return &p.labels;
                    };
                }
    std::atomic<std::size_t> nextPlaced{0};
    const auto place = [&] {
        // The atomic counter hands each index to one thread only. With three entries two placers
        // share out 0, 1 and 2, then draw 3 and 4 and stop. Labels a file has already placed cost
        // nothing more here.
        for (std::size_t i; (i = nextPlaced++) < placing.size();) placing[i].exercise->labels();
    };
    // The exercises outlive the places when the drawing fails before they are cleared below.
    struct Unhook {
        const std::vector<std::unique_ptr<Sheet>>& sheets;
        std::deque<Placing>& placing;
        ~Unhook() {
            // On the normal way out the sheets are already cleared and the exercise pointers
            // dangle, hence the test. After an exception they still exist, and their hooks must go
            // before `placing` does: `unhook`, declared later, is destroyed first.
            if (!sheets.empty())
                for (Placing& p : placing) p.exercise->labels = nullptr;
        }
    } unhook{sheets_, placing};

    std::vector<std::unique_ptr<Laid>> laid;
    std::vector<File> files;
    // Two threads place labels beside the files' threads, when there are labels to place.
    const std::size_t placers = placing.empty() ? 0 : 2;
    const auto add = [&files](long line, std::string path, std::string refusal,
                              std::function<std::string(const ByteSink&)> draw) {
        File& f = files.emplace_back();
        f.line = line;
        f.path = std::move(path);
        f.refusal = std::move(refusal);
        f.draw = std::move(draw);
    };
    for (const auto& sheet : sheets_) {
        if (sheet->exercises.empty()) continue;  // every exercise was refused
        // Each Laid has its own allocation, so growing `laid` does not move it: the drawing
        // closures hold a reference to it until the jobs have run.
        laid.push_back(
            std::make_unique<Laid>(Laid{sheet.get(), LayOutSheet(sheet->settings, sheet->exercises),
                                        SheetAreaOf(sheet->settings)}));
        const Laid& l = *laid.back();
        const auto drawing = [&l](std::size_t page, DrawForm form) {
            return WorksheetDrawing{l.area.width, l.area.height,
                                    [&l, page, form](cairo_t* cr, std::vector<PlacedText>* texts) {
                                        DrawSheetPage(cr, l.sheet->settings, l.pages[page],
                                                      l.sheet->exercises, form, texts);
                                    }};
        };
        std::vector<std::pair<DrawForm, std::string>> copies;
        const bool background = !sheet->transparent;
        switch (sheet->copy) {
            case WorksheetCopy::Solution:
                copies.push_back({{true, background}, ""});
                break;
            case WorksheetCopy::Student:
                copies.push_back({{false, background}, ""});
                break;
            case WorksheetCopy::Both:
                copies.push_back({{false, background}, ""});
                copies.push_back({{true, background}, "-solution"});
                break;
        }
        const std::size_t pages = l.pages.size();
        for (const auto& copy : copies) {
            // Named copies, not a structured binding: lambdas capture them (Clang 14 cannot
            // capture a binding).
            const DrawForm form = copy.first;
            const std::string& suffix = copy.second;
            if (sheet->pdf)
                add(sheet->firstLine, WithSuffix(*sheet->pdf, suffix), "",
                    [drawing, pages, form](const ByteSink& sink) {
                        WorksheetPdf pdf(sink);
                        for (std::size_t page = 0; page < pages; ++page)
                            pdf.AddPage(drawing(page, form));
                        return pdf.Finish();
                    });
            // One file a page; several pages cannot share standard output.
            const auto each = [&](const std::optional<std::string>& path, auto writer) {
                if (!path) return;
                if (pages > 1 && ToStandardOutput(path)) {
                    // The refusal is queued as a file with no path and no drawing, so that it is
                    // reported in its turn among the other files.
                    add(sheet->firstLine, "",
                        "the sheet has " + std::to_string(pages) +
                            " pages, one file each: name a file, not standard output",
                        {});
                    return;
                }
                for (std::size_t page = 0; page < pages; ++page) {
                    // The copy's suffix goes in before the page number: page 2 of the solution of
                    // sheet.png becomes sheet-solution-2.png.
                    std::string name = WithSuffix(*path, suffix);
                    if (pages > 1) name = WithSuffix(name, "-" + std::to_string(page + 1));
                    add(sheet->firstLine, name, "",
                        [drawing, writer, page, form](const ByteSink& sink) {
                            return writer(drawing(page, form), sink);
                        });
                }
            };
            const int dpi = sheet->dpi;
            const bool transparent = sheet->transparent;
            each(sheet->png, [dpi, transparent](const WorksheetDrawing& d, const ByteSink& sink) {
                return WriteDrawingPng(d, dpi, transparent, sink);
            });
            each(sheet->svg, [](const WorksheetDrawing& d, const ByteSink& sink) {
                return WriteDrawingSvg(d, sink);
            });
        }
    }

    int status = kRenderOk;
    const auto make = [&](std::size_t item) {
        if (item < placers) return place();
        File& f = files[item - placers];
        if (!f.draw) return;
        f.error = f.draw([&f](std::string_view bytes) { f.bytes += bytes; });
        // Text that the fonts cannot draw (boxes, or characters a damaged font leaves out), as
        // the thread that drew it saw it.
        f.undrawn = TakeUndrawnText();
    };
    const auto take = [&](std::size_t item) {
        if (item < placers) return;
        File& f = files[item - placers];
        const auto report = [&](const std::string& error) {
            if (error.empty()) return false;
            fail(f.line, error);
            status = std::max(status, kRenderWriteFailed);
            return true;
        };
        if (report(f.refusal)) return;
        OutputFile file;
        std::string error;
        // The comma with void() drops report's bool, since the other returns of this lambda give
        // nothing and the types must agree.
        if (!file.Open(f.path, error)) return report(error), void();
        // A failure of the drawing leaves nothing behind: the file is not committed.
        if (report(f.error)) return;
        if (!f.undrawn.empty()) {
            fail(f.line, "the fonts cannot draw the sheet's text '" + f.undrawn +
                             "': no font draws every one of its characters; nothing is written");
            status = std::max(status, kRenderNoFigure);
            return;
        }
        file.Write(f.bytes);
        // Frees the bytes now, where clear() could keep the capacity: `files` lives until every
        // file is written.
        f.bytes = std::string();
        if (!file.Commit(error)) report(error);
    };
    RunOrderedJobs(placers + files.size(), jobs_, make, take);
    // Cleared while `placing` still exists, so no exercise is left with a hook into it. The
    // closures in `files` now point at nothing and must not be called again.
    sheets_.clear();
    return status;
}

}  // namespace kurvix
