#pragma once
// The command line of kurvix-render, from one table of options (RenderOptionTable): the table
// gives the parsing, --help and the usage line, and the man page lists the same options.
//   kurvix-render --figure FIGURE [--field TEXT]... [--size WxH] [--repaint] [--ops]
//                 [--png FILE] [--svg FILE] [--style STYLE] [--pdf FILE] [--unit LENGTH]
//                 [--dpi N]
//   kurvix-render --batch FILE [--jobs N]
// Every option with a value takes it as the next word or after '=': --size 50x50, --size=50x50.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/entry_windows.h"

namespace kurvix {

// The frame as the program shows it, or the picture for paper made of the same figure.
enum class RenderStyle { Exact, Worksheet };

// A length on paper as given: a positive number and its unit.
struct PaperLength {
    double value = 1;
    enum class Unit { Centimetre, Millimetre, Inch, Point, Pixel } unit = Unit::Centimetre;
};

// "1cm", "5mm", "0.5in", "12pt", "40px": a positive number followed by its unit.
std::optional<PaperLength> ParsePaperLength(std::string_view text);

// Sheets of exercises a worksheet can be laid out on.
enum class SheetPaper { None, A4, A5, Letter };

// Which copy of a worksheet is drawn: the pupils' (grid, axes, numbers and equation only), the
// solution (the figures, their marks and labels), or both, as two files.
enum class WorksheetCopy { Solution, Student, Both };

// The points a worksheet marks, as bits.
enum WorksheetMark : unsigned {
    kMarkRoots = 1,
    kMarkVertex = 2,
    kMarkIntercept = 4,
    kMarkIntersections = 8,
};

// The most figures one worksheet exercise holds: as many as its line styles keep apart.
inline constexpr std::size_t kMaxExerciseFigures = 4;

// A part of the plane in whole units, as --range gives it.
struct PlaneRange {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// A figure besides the first, in the same coordinate system: its window and its fields.
struct FigureGroup {
    EntryWindow window = EntryWindow::Parabel;
    std::vector<std::string> fields;
};

struct RenderOptions {
    EntryWindow window = EntryWindow::Parabel;
    std::vector<std::string> fields;  // in the window's reading order; the rest keep their texts
    int width = 393;
    int height = 353;
    bool repaint = false;
    bool ops = false;
    std::optional<std::string> pngPath;    // "-" is standard output, written by OutputFile
    std::optional<std::string> svgPath;    // likewise
    std::optional<std::string> batchPath;  // "-" for standard input; then nothing else is set
    int jobs = 0;          // with --batch: the scenes drawn at once; 0: one for each processor
    bool help = false;     // --help: print RenderHelp(), nothing else is set
    bool version = false;  // --version: print RenderVersion(), nothing else is set
    RenderStyle style = RenderStyle::Exact;
    // Worksheets only: a PDF file, the length of one unit of the plane on paper, and the
    // resolution of the PNG.
    std::optional<std::string> pdfPath;
    PaperLength unit;
    int dpi = 300;
    // Worksheets only: the figures after the first, each from a --figure of its own.
    std::vector<FigureGroup> moreFigures;
    std::optional<PlaneRange> range;  // instead of the frame's part of the plane
    unsigned marks = kMarkRoots;
    int decimals = 2;          // of the numbers in labels
    bool transparent = false;  // --background none
    bool strict = false;       // a field not written as a number is refused
    WorksheetCopy copy = WorksheetCopy::Solution;
    // Worksheets on sheets: the paper, its orientation, the title and "Name / Date" lines,
    // the exercises' numbering (a), b) instead of 1, 2) and whether the unit may shrink to fit.
    SheetPaper sheet = SheetPaper::None;
    bool landscape = false;
    std::optional<std::string> title;
    bool nameLine = false;
    bool letters = false;
    bool fit = false;
};

// Whether a run of `options` writes a picture file; without one and without --ops a run may
// print nothing at all.
bool WritesPicture(const RenderOptions& options);

// The options while a command line is read.
struct RenderParse {
    RenderOptions options;
    bool figureGiven = false;
    std::string_view worksheetOnly;  // the last option read that only a worksheet takes
};

// One option: its row gives how it is read and what --help and the man page say of it.
struct RenderOption {
    std::string_view name;       // "--figure"
    std::string_view shortName;  // "-h", or empty
    std::string_view valueName;  // "FIGURE"; empty for an option that takes no value
    std::string_view help;       // one line for --help
    bool inBatch;                // may stand in a line of a batch
    // Takes the option (with its value, empty for one without) into `parse`; on bad usage the
    // one-line message, else empty.
    std::string (*take)(RenderParse& parse, const std::string& value);
};

// Every option, in the order --help lists them.
std::span<const RenderOption> RenderOptionTable();

// The memory a run with a PNG takes at its peak beyond the program itself, for a frame of this
// size: the frame's pixels and the rows the drawing and the encoder keep.
std::int64_t PngRunBytes(std::int64_t width, std::int64_t height);
// The most PngRunBytes may be.
constexpr std::int64_t kMaxPngRunBytes = std::int64_t{512} << 20;

// On bad usage returns nullopt and sets `error` to a one-line message. `inBatch` refuses the
// options a batch line may not hold (--batch, --help, --version).
std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string> args,
                                                std::string& error, bool inBatch = false);

// The two usage lines, each ending in a newline, as bad usage prints them.
std::string RenderUsage(bool worksheets = true);
// What --help prints: the usage, every option of the table, the figures and their fields.
// Without `worksheets` (a build without the worksheet program), the options that only
// worksheets take, --style among them, and the worksheet's exit status are left out.
std::string RenderHelp(bool worksheets = true);
// Whether only worksheets take the option (--style worksheet and what goes with it).
bool IsWorksheetOption(std::string_view name);
// What --version prints.
std::string RenderVersion();

}  // namespace kurvix
