/*
 * Turns the words of a command line or batch line into RenderOptions, or into one message saying
 * what is wrong. Each row of the option table carries a `take` function that checks its value and
 * stores it in a shared RenderParse; ParseRenderOptions finds the row, fetches the value and calls
 * it. Rules that involve several options wait until all words are read, so options may come in any
 * order, except that a --field belongs to the figure named last before it. The usage and help
 * texts are made from the same table.
 */
#include "scene/render_options.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace kurvix {
namespace {

// libpng refuses wider or higher images unless its user limits are raised; a frame that could
// not be written is refused before anything is drawn. The SVG keeps to the same sizes, which
// bounds the number of grid lines it holds.
constexpr std::int64_t kMaxPictureSide =
    std::min<std::int64_t>({PNG_USER_WIDTH_MAX, PNG_USER_HEIGHT_MAX, PNG_UINT_31_MAX});

// Its length also sets the indent of wrapped usage lines in AppendWrapped.
constexpr std::string_view kProgram = "kurvix-render";

// Ties the word given to --figure to its entry window and to the description shown in the help.
struct Figure {
    std::string_view name;
    EntryWindow window;
    std::string_view fields;  // what its fields are, in their order
};

// The order here is the order in the help and in the list of choices FigureChoices puts into
// messages.
constexpr std::array kFigures{
    Figure{"parabola", EntryWindow::Parabel, "a, b, c of y = ax² + bx + c"},
    Figure{"fracparabola", EntryWindow::FracParabel,
           "a, b, c of y = ax² + bx + c as numerators, then denominators"},
    Figure{"line", EntryWindow::Line, "a, b of y = ax + b"},
    Figure{"fracline", EntryWindow::FracLine,
           "a, b of y = ax + b as numerators, then denominators"},
    Figure{"ellipse", EntryWindow::Ellipse, "a, b of x²/a² + y²/b² = 1, whole numbers"},
};

// The window must have a row in kFigures, since the search result is dereferenced without a test.
// The windows passed in come from --figure, which takes them from these same rows.
const Figure& FigureOf(EntryWindow window) {
    return *std::find_if(kFigures.begin(), kFigures.end(),
                         [&](const Figure& figure) { return figure.window == window; });
}

// "parabola, fracparabola, line, fracline or ellipse"
std::string FigureChoices() {
    std::string choices;
    for (std::size_t i = 0; i < kFigures.size(); ++i) {
        // The last name is joined with " or " and the ones between with a comma, so a row added to
        // the table needs no change here.
        if (i > 0) choices += i + 1 == kFigures.size() ? " or " : ", ";
        choices += kFigures[i].name;
    }
    return choices;
}

// Accepts digits up to the very end of the text and a value above zero. "12x" stops early, a
// leading '+' or blank is not taken, and a number too large for an int gives an error code; all
// are refused. `value` may have been changed even when the answer is false, as "0" shows, so
// callers must go by the result.
bool ParsePositive(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

// Splits at the first 'x': "640x480" gives 640 and 480. In "640x480x2" the second part is "480x2",
// which ParsePositive refuses.
bool ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParsePositive(text.substr(0, x), width) && ParsePositive(text.substr(x + 1), height);
}

// The first --figure sets the main window; each later one opens a group of its own for a
// worksheet. The return value is the error message, empty on success, as for every `take` function
// of the table.
std::string TakeFigure(RenderParse& parse, const std::string& value) {
    const auto figure = std::find_if(kFigures.begin(), kFigures.end(),
                                     [&](const Figure& f) { return f.name == value; });
    if (figure == kFigures.end())
        return "unknown figure '" + value + "'; choose " + FigureChoices();
    // The first figure is not in moreFigures, hence the + 1 in the limit: with a limit of 4, three
    // further figures are accepted and a fourth is refused.
    if (parse.figureGiven) {
        // A further figure in the same coordinate system, which only a worksheet draws.
        if (parse.options.moreFigures.size() + 1 >= kMaxExerciseFigures)
            return "--figure: at most " + std::to_string(kMaxExerciseFigures) +
                   " figures in one coordinate system, as many as their line styles tell apart";
        // The group starts without fields; the --field options that follow fill it.
        parse.options.moreFigures.push_back({figure->window, {}});
        // Remembers what made a worksheet necessary. Whether --style worksheet was given is
        // checked after the last word, since it may come later on the line.
        parse.worksheetOnly = "a second --figure";
        return {};
    }
    parse.options.window = figure->window;
    parse.figureGiven = true;
    return {};
}

// Like ParsePositive but for any int, so "-4" and "0" are accepted while "+4", "4.5" and an empty
// text are not.
bool ParseWhole(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The largest width and height of a --range, in units.
constexpr int kMaxRangeUnits = 200;

// Checks the form first, then the order of the bounds, then their distance, so that each message
// can assume what was checked before it. The range is stored once all of it has passed.
std::string TakeRange(RenderParse& parse, const std::string& value) {
    const std::string usage =
        "--range takes X0:X1,Y0:Y1 in whole units, such as -4:4,-3:5, not '" + value + "'";
    const auto comma = value.find(',');
    if (comma == std::string::npos) return usage;
    PlaneRange range;
    const auto pair = [](std::string_view text, int& low, int& high) {
        // The search starts at the second character, so a colon in front is not taken as the
        // separator and ":4" is refused. In "-4:4" the colon is found at 2, giving -4 and 4.
        const auto colon = text.find(':', 1);
        return colon != std::string_view::npos && ParseWhole(text.substr(0, colon), low) &&
               ParseWhole(text.substr(colon + 1), high);
    };
    const std::string_view text(value);
    // The text is split at its first comma. A further comma, as in "-4:4,-3:5,1", ends up in the
    // last number, where ParseWhole refuses it.
    if (!pair(text.substr(0, comma), range.x0, range.x1) ||
        !pair(text.substr(comma + 1), range.y0, range.y1))
        return usage;
    // Equal bounds are refused as well, so every stored range is at least one unit wide and high.
    if (range.x0 >= range.x1 || range.y0 >= range.y1)
        return "--range: the first number of each axis must be below the second, not '" + value +
               "'";
    // The difference is taken in 64 bits, because two valid ints can lie further apart than an int
    // holds: from -2000000000 to 2000000000 is 4000000000.
    if (std::int64_t(range.x1) - range.x0 > kMaxRangeUnits ||
        std::int64_t(range.y1) - range.y0 > kMaxRangeUnits)
        return "--range: at most " + std::to_string(kMaxRangeUnits) + " units an axis, not '" +
               value + "'";
    parse.options.range = range;
    parse.worksheetOnly = "--range";
    return {};
}

// Collects the named marks as bits. "none" adds no bit, so "none,roots" means the same as "roots",
// and naming a mark twice changes nothing.
std::string TakeMarks(RenderParse& parse, const std::string& value) {
    static constexpr std::pair<std::string_view, unsigned> kMarks[] = {
        {"roots", kMarkRoots},
        {"vertex", kMarkVertex},
        {"intercept", kMarkIntercept},
        {"intersections", kMarkIntersections},
        {"none", 0}};
    unsigned marks = 0;
    std::string_view rest(value);
    for (;;) {
        const auto comma = rest.find(',');
        // Without a further comma the position is npos and substr takes the rest. For
        // "roots,vertex" the first round reads "roots" and drops six characters, the second reads
        // "vertex" and stops. An empty word, as after a trailing comma, matches no mark and is
        // refused.
        const std::string_view word = rest.substr(0, comma);
        const auto known = std::find_if(std::begin(kMarks), std::end(kMarks),
                                        [&](const auto& mark) { return mark.first == word; });
        if (known == std::end(kMarks))
            return "unknown mark '" + std::string(word) +
                   "' in --mark; choose roots, vertex, intercept, intersections or none, "
                   "separated by commas";
        marks |= known->second;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Replaces the marks instead of adding to them, so the default gives way and the last of
    // several --mark options counts.
    parse.options.marks = marks;
    parse.worksheetOnly = "--mark";
    return {};
}

// Setting a sheet is also what permits --landscape, --title and the other layout options, which
// ParseRenderOptions refuses while the sheet is None.
std::string TakeSheet(RenderParse& parse, const std::string& value) {
    if (value == "a4")
        parse.options.sheet = SheetPaper::A4;
    else if (value == "a5")
        parse.options.sheet = SheetPaper::A5;
    else if (value == "letter")
        parse.options.sheet = SheetPaper::Letter;
    else
        return "unknown sheet '" + value + "'; choose a4, a5 or letter";
    parse.worksheetOnly = "--sheet";
    return {};
}

std::string TakeCopy(RenderParse& parse, const std::string& value) {
    if (value == "solution")
        parse.options.copy = WorksheetCopy::Solution;
    else if (value == "student")
        parse.options.copy = WorksheetCopy::Student;
    else if (value == "both")
        parse.options.copy = WorksheetCopy::Both;
    else
        return "unknown copy '" + value + "'; choose student, solution or both";
    // Reached after a valid value; a wrong one has already returned its message, which ends the
    // parse.
    parse.worksheetOnly = "--copy";
    return {};
}

// A worksheet option without a value: sets its flag.
template <bool RenderOptions::*flag, const char* name>
std::string TakeFlag(RenderParse& parse, const std::string&) {
    // The member and the option's name are template arguments, so each flag gets a plain function
    // that fits the table's `take`. The value is ignored; ParseRenderOptions passes an empty one.
    parse.options.*flag = true;
    parse.worksheetOnly = name;
    return {};
}

// Named arrays, because a string literal cannot be a template argument while a pointer to an
// object with static storage can. The names also outlive the call, so worksheetOnly may keep
// referring to them.
constexpr char kLandscape[] = "--landscape", kNameLine[] = "--name-line", kFit[] = "--fit",
               kStrict[] = "--strict";

// A positive decimal number without sign or exponent, as lengths are written; read without the
// locale.
bool ParsePositiveDecimal(std::string_view text, double& value) {
    // Limiting the characters to digits and dots keeps out forms that from_chars would read, such
    // as "1e3", "inf" and "-1".
    if (text.empty() || text.size() > 32 ||
        text.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.2.3" stops at its second dot and is refused. Zero, as in
    // "0.0", is refused too.
    return ec == std::errc() && ptr == text.data() + text.size() && value > 0;
}

// Does not set worksheetOnly, as this is the option the others depend on. The default style,
// exact, can be named as well.
std::string TakeStyle(RenderParse& parse, const std::string& value) {
    if (value == "exact")
        parse.options.style = RenderStyle::Exact;
    else if (value == "worksheet")
        parse.options.style = RenderStyle::Worksheet;
    else
        return "unknown style '" + value + "'; choose exact or worksheet";
    return {};
}

// The message lists one example for each unit ParsePaperLength knows, so a new unit belongs in
// both places.
std::string TakeUnit(RenderParse& parse, const std::string& value) {
    const auto unit = ParsePaperLength(value);
    if (!unit)
        return "--unit takes a length such as 1cm, 5mm, 0.5in, 12pt or 40px, not '" + value + "'";
    parse.options.unit = *unit;
    parse.worksheetOnly = "--unit";
    return {};
}

std::string TakeDpi(RenderParse& parse, const std::string& value) {
    // The number is stored before the upper limit is tested. That does no harm, since a message
    // ends the parse and the half-filled options are not returned.
    if (!ParsePositive(value, parse.options.dpi) || parse.options.dpi > 4800)
        return "--dpi takes a whole number from 1 to 4800, not '" + value + "'";
    parse.worksheetOnly = "--dpi";
    return {};
}

std::string TakeSize(RenderParse& parse, const std::string& value) {
    // Checks the form and the sign of the numbers. How large a picture may be depends on the other
    // options and is decided at the end of ParseRenderOptions.
    if (!ParseSize(value, parse.options.width, parse.options.height))
        return "--size takes WxH with two positive whole numbers, not '" + value + "'";
    return {};
}

// The table of options. An option with a value names it in `valueName`; its `take` gets the
// value, the next word or the text after '=', whatever it looks like.
constexpr std::array kOptions{
    RenderOption{"--figure", "", "FIGURE",
                 "the figure: parabola, fracparabola, line, fracline or ellipse (below); "
                 "required, once",
                 true, TakeFigure},
    RenderOption{"--field", "", "TEXT",
                 "the text of the next field of the figure, in the order below (may start "
                 "with a dash); fields not given keep their initial texts",
                 true,
                 [](RenderParse& parse, const std::string& value) {
                     // A field goes to the most recent figure: in "--figure line --field 1
                     // --figure ellipse --field 2" the line gets 1 and the ellipse 2. Fields
                     // before the first --figure go to the main window. Whether there are too many
                     // is checked when all words are read.
                     auto& more = parse.options.moreFigures;
                     (more.empty() ? parse.options.fields : more.back().fields).push_back(value);
                     return std::string();
                 }},
    RenderOption{"--size", "", "WxH", "the plot frame in pixels (default 393x353)", true, TakeSize},
    RenderOption{"--repaint", "", "", "repaint the main window once after the drawing", true,
                 [](RenderParse& parse, const std::string&) {
                     parse.options.repaint = true;
                     return std::string();
                 }},
    RenderOption{"--ops", "", "", "print every drawing operation on the frame", true,
                 [](RenderParse& parse, const std::string&) {
                     parse.options.ops = true;
                     return std::string();
                 }},
    RenderOption{"--png", "", "FILE", "write the picture as PNG (- for standard output)", true,
                 [](RenderParse& parse, const std::string& value) {
                     // The path is kept as given; "-" is recognised later, where at most one
                     // output may go to standard output.
                     parse.options.pngPath = value;
                     return std::string();
                 }},
    RenderOption{"--svg", "", "FILE", "write the picture as SVG (- for standard output)", true,
                 [](RenderParse& parse, const std::string& value) {
                     parse.options.svgPath = value;
                     return std::string();
                 }},
    RenderOption{"--style", "", "STYLE",
                 "exact: the frame as the program shows it (the default); worksheet: the same "
                 "figure for paper, with numbered axes, the equation and the roots",
                 true, TakeStyle},
    RenderOption{"--pdf", "", "FILE",
                 "write the worksheet as PDF; batch lines naming the same FILE make its pages",
                 true,
                 [](RenderParse& parse, const std::string& value) {
                     // PDF exists for worksheets alone, so unlike --png and --svg this path also
                     // calls for --style worksheet.
                     parse.options.pdfPath = value;
                     parse.worksheetOnly = "--pdf";
                     return std::string();
                 }},
    RenderOption{"--unit", "", "LENGTH",
                 "one unit of the worksheet on paper: cm, mm, in, pt or px (default 1cm; px is "
                 "a pixel of the PNG, 1/96 in in PDF and SVG)",
                 true, TakeUnit},
    RenderOption{"--dpi", "", "N", "the resolution of a worksheet PNG (default 300)", true,
                 TakeDpi},
    RenderOption{"--range", "", "X0:X1,Y0:Y1",
                 "the part of the plane a worksheet shows, in whole units (instead of the "
                 "frame's part of --size); its size on paper follows from --unit",
                 true, TakeRange},
    RenderOption{"--mark", "", "MARKS",
                 "the points a worksheet marks and labels, separated by commas: roots, vertex, "
                 "intercept (the y-intercept), intersections (of every two figures), or none "
                 "(default roots); a further --figure draws another figure in the same "
                 "coordinate system",
                 true, TakeMarks},
    RenderOption{"--decimals", "", "N",
                 "the most decimals of a worksheet's labels, from 0 to 6 (default 2); a rounded "
                 "number is shown with \u2248",
                 true,
                 [](RenderParse& parse, const std::string& value) {
                     // ParseWhole accepts negative numbers, so the lower limit is tested here. 0
                     // is allowed and gives whole numbers, which is why ParsePositive would not
                     // do.
                     if (!ParseWhole(value, parse.options.decimals) || parse.options.decimals < 0 ||
                         parse.options.decimals > 6)
                         return "--decimals takes a whole number from 0 to 6, not '" + value + "'";
                     parse.worksheetOnly = "--decimals";
                     return std::string();
                 }},
    RenderOption{"--copy", "", "COPY",
                 "student: grid, axes, numbers and the equation, without figures or solutions; "
                 "solution (the default); both: two files, the second named with -solution "
                 "before the extension",
                 true, TakeCopy},
    RenderOption{"--background", "", "BACKGROUND",
                 "white (the default) or none: a worksheet PNG or SVG with a transparent "
                 "background, to be laid over another",
                 true,
                 [](RenderParse& parse, const std::string& value) {
                     if (value != "white" && value != "none")
                         return "unknown background '" + value + "'; choose white or none";
                     // The text has been checked above, so anything but "none" is "white" here.
                     parse.options.transparent = value == "none";
                     parse.worksheetOnly = "--background";
                     return std::string();
                 }},
    RenderOption{"--strict", "", "",
                 "refuse a worksheet whose field is not a number as written, instead of "
                 "warning and drawing the value it is read as",
                 true, TakeFlag<&RenderOptions::strict, kStrict>},
    RenderOption{"--sheet", "", "PAPER",
                 "lay worksheets out as exercises on sheets of a4, a5 or letter paper, at the "
                 "true unit, inside margins of 15 mm; batch lines naming the same file are the "
                 "exercises of one sheet, flowing onto further pages",
                 true, TakeSheet},
    RenderOption{"--landscape", "", "", "with --sheet: the paper turned sideways", true,
                 TakeFlag<&RenderOptions::landscape, kLandscape>},
    RenderOption{"--title", "", "TEXT", "with --sheet: a title line at the top of each page", true,
                 [](RenderParse& parse, const std::string& value) {
                     // An empty title still counts as given, since the later check asks whether
                     // there is a value and not what it says.
                     parse.options.title = value;
                     parse.worksheetOnly = "--title";
                     return std::string();
                 }},
    RenderOption{"--name-line", "", "", "with --sheet: a \"Name / Date\" line under the title",
                 true, TakeFlag<&RenderOptions::nameLine, kNameLine>},
    RenderOption{"--numbering", "", "STYLE",
                 "with --sheet: the exercises numbered 1, 2, ... (numbers, the default) or "
                 "a), b), ... (letters)",
                 true,
                 [](RenderParse& parse, const std::string& value) {
                     if (value != "numbers" && value != "letters")
                         return "unknown numbering '" + value + "'; choose numbers or letters";
                     // Numbers are the default, so naming them leaves the flag as it was unless an
                     // earlier --numbering had asked for letters.
                     parse.options.letters = value == "letters";
                     parse.worksheetOnly = "--numbering";
                     return std::string();
                 }},
    RenderOption{"--fit", "", "",
                 "with --sheet: shrink the unit of an exercise too large for the page, and say "
                 "which unit it got, instead of refusing it",
                 true, TakeFlag<&RenderOptions::fit, kFit>},
    RenderOption{"--batch", "", "FILE",
                 "draw one scene a line of FILE (- for standard input), each with the options "
                 "above; takes no other option",
                 false,
                 [](RenderParse& parse, const std::string& value) {
                     // The row is marked as not allowed in a batch line, so a batch file cannot
                     // start another batch.
                     parse.options.batchPath = value;
                     return std::string();
                 }},
    RenderOption{"--jobs", "", "N",
                 "with --batch: draw up to N scenes at once (default: one for each processor; "
                 "1: one after the other); what is printed and written is the same for any N",
                 false,
                 [](RenderParse& parse, const std::string& value) {
                     // A given count is at least 1, so ParseRenderOptions can take a nonzero value
                     // as the sign that --jobs was used.
                     if (!ParsePositive(value, parse.options.jobs))
                         return "--jobs takes a positive whole number, not '" + value + "'";
                     return std::string();
                 }},
    RenderOption{"--help", "-h", "", "print this help and exit", false,
                 [](RenderParse& parse, const std::string&) {
                     // ParseRenderOptions tests this flag right after the call and returns without
                     // reading the remaining words.
                     parse.options.help = true;
                     return std::string();
                 }},
    RenderOption{"--version", "", "", "print the name and version and exit", false,
                 [](RenderParse& parse, const std::string&) {
                     parse.options.version = true;
                     return std::string();
                 }},
};

// Finds an option by its exact long or short name; abbreviations do not match. The result points
// into the constant table and stays valid, or is null when nothing matches. The test for an empty
// short name keeps an empty argument from matching the first option that has none.
const RenderOption* OptionNamed(std::string_view word) {
    for (const RenderOption& option : kOptions)
        if (word == option.name || (!option.shortName.empty() && word == option.shortName))
            return &option;
    return nullptr;
}

// Words of a usage line, wrapped before 80 columns under the first word after the program.
void AppendWrapped(std::string& text, std::string_view lead,
                   const std::vector<std::string>& words) {
    // The column where the words start: "Usage: " has 7 characters, the program's name 13, and one
    // blank follows, which makes 21. "   or: " is 7 long too, so both usage lines align.
    const std::string indent(lead.size() + kProgram.size() + 1, ' ');
    std::string line = std::string(lead) + std::string(kProgram);
    for (const std::string& word : words) {
        // Breaks when the word would take the line past 79 characters. The second test asks for a
        // word already on the line; without it, a word too long for any line would leave an empty
        // line before it.
        if (line.size() + 1 + word.size() > 79 && line.size() > indent.size()) {
            text += line + '\n';
            // One blank short of the indent, because the blank put before each word completes it.
            line = indent.substr(0, indent.size() - 1);
        }
        line += ' ' + word;
    }
    // The last line is still unwritten when the loop ends. With no words at all, this writes the
    // lead and the program's name.
    text += line + '\n';
}

// The columns a text takes on a terminal: one a character, "²" as well.
std::size_t Columns(std::string_view text) {
    // Counts the bytes that begin a UTF-8 character and skips continuation bytes, whose top bits
    // are 10. "x²" has three bytes and gives 2. Counting bytes would wrap the equations in the
    // help too early.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// `text` wrapped before 80 columns: the first line after `first`, the others after `indent`.
std::string Wrapped(const std::string& first, const std::string& indent, std::string_view text) {
    // Fills lines word by word, splitting at blanks. `first` and `indent` bring their own spacing
    // and count towards the width. An empty text gives `first` and a newline.
    std::string wrapped;
    std::string line = first;
    bool empty = true;  // no word on the line yet
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the blank before the word. A line without a word is never broken, so a word
        // wider than the space left stands on a line of its own and runs over.
        if (!empty && Columns(line) + 1 + Columns(word) > 79) {
            wrapped += line + '\n';
            line = indent;
            empty = true;
        }
        // The first word on a line follows the lead or the indent directly, as those already end
        // where the text should start.
        if (!empty) line += ' ';
        line += word;
        empty = false;
        // Skips the blank just found. At the last word `end` is the size of the text, so this
        // steps past it and ends the loop.
        at = end + 1;
    }
    return wrapped + line + '\n';
}

// Gives "--size WxH", or the bare name for an option without a value. The usage, the help and the
// message about a missing value share it, so they show the same form.
std::string OptionWithValue(const RenderOption& option) {
    return option.valueName.empty()
               ? std::string(option.name)
               : std::string(option.name) + ' ' + std::string(option.valueName);
}

}  // namespace

// A path counts as soon as it is given, "-" for standard output included.
bool WritesPicture(const RenderOptions& options) {
    return options.pngPath || options.svgPath || options.pdfPath;
}

// Reads a number followed directly by its unit. "0.5in" is split into "0.5" and inches; "5" has no
// unit and "5 mm" has a blank before it, so both give no value.
std::optional<PaperLength> ParsePaperLength(std::string_view text) {
    using Unit = PaperLength::Unit;
    static constexpr std::pair<std::string_view, Unit> kUnits[] = {{"cm", Unit::Centimetre},
                                                                   {"mm", Unit::Millimetre},
                                                                   {"in", Unit::Inch},
                                                                   {"pt", Unit::Point},
                                                                   {"px", Unit::Pixel}};
    for (const auto& [suffix, unit] : kUnits) {
        // The text must be longer than the suffix, so "cm" alone is not a length. No suffix is the
        // ending of another, so the order of the table does not matter.
        if (text.size() <= suffix.size() || !text.ends_with(suffix)) continue;
        PaperLength length;
        length.unit = unit;
        // A matching unit settles the answer: if the number before it is bad, no other suffix
        // could fit.
        if (!ParsePositiveDecimal(text.substr(0, text.size() - suffix.size()), length.value))
            return std::nullopt;
        return length;
    }
    return std::nullopt;
}

// The span refers to the constant table and stays valid for the whole run. Its order is relied on
// by IsWorksheetOption.
std::span<const RenderOption> RenderOptionTable() {
    return kOptions;
}

// The parameters are 64 bits wide so that int sizes are widened before they are multiplied: 30000
// by 20000 takes 2400000000 bytes for the pixels alone, more than an int holds. The default frame
// of 393 by 353 gives 554916 + 1572 + 788 + 1765 = 559041 bytes.
std::int64_t PngRunBytes(std::int64_t width, std::int64_t height) {
    // 4 bytes a pixel for the frame; a row of 4-byte pixels for the waiting fill; one index row
    // of ours and libpng's own row; five bytes a row for the fill's bookkeeping. The compressed
    // file, held until it is written, is well under 1 % of this for these pictures (measured:
    // within 0.5 % of a run's peak beyond the program's own 1.4 MiB).
    return 4 * width * height + 4 * width + 2 * (width + 1) + 5 * height;
}

// Reads all words, then checks the combinations. On failure it returns no value and sets `error`;
// on success `error` is left untouched. `inBatch` is for a line of a batch file, where options
// about the run as a whole are refused. The first problem found ends the parse, so one message is
// reported at a time.
std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string> args,
                                                std::string& error, bool inBatch) {
    RenderParse parse;
    // Lets each check set the message and leave in a single statement.
    const auto fail = [&](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };
    if (args.empty()) return fail("nothing to do: give --figure FIGURE or --batch FILE");
    bool otherThanBatch = false;  // an option read that a batch run does not take
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Refers to the caller's strings; `word` below is a view into the same string, so neither
        // is a copy.
        const std::string& arg = args[i];
        // --name=value; a short option has no such form.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string_view word = equals == std::string::npos
                                          ? std::string_view(arg)
                                          : std::string_view(arg).substr(0, equals);
        // A word before '=' is looked up without its value, so "--size=640x480" finds --size.
        // "-h=x" is looked up whole and is unknown.
        const RenderOption* option = OptionNamed(word);
        if (!option)
            return fail(arg.rfind('-', 0) == 0 ? "unknown option '" + std::string(word) + "'"
                                               : "unexpected argument '" + arg + "'");
        if (inBatch && !option->inBatch)
            return fail(std::string(option->name) + " cannot be used in a batch line");
        std::string value;
        if (option->valueName.empty()) {
            // "--repaint=" is refused too: it is the presence of '=' that counts, not whether
            // something follows it.
            if (equals != std::string::npos)
                return fail(std::string(option->name) + " takes no value");
        } else if (equals != std::string::npos) {
            // Takes everything after the first '=', so "--title=a=b" sets the title "a=b" and
            // "--title=" an empty one.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next word even if it looks like an option, so that "--field -3" works.
            // Advancing `i` keeps the loop from reading the value as a word of its own.
            value = args[++i];
        } else {
            return fail(std::string(option->name) + " needs a value: " + OptionWithValue(*option));
        }
        if (std::string fault = option->take(parse, value); !fault.empty())
            return fail(std::move(fault));
        // Remembered across the words, so a conflict with --batch is found whichever of the two
        // comes first.
        otherThanBatch = otherThanBatch || (option->name != "--batch" && option->name != "--jobs");
        if (parse.options.batchPath && otherThanBatch)
            return fail("--batch takes no other option but --jobs");
        // --help and --version answer at once, as soon as they are read.
        if (parse.options.help || parse.options.version) {
            // A fresh set of options carrying just the request, so nothing read earlier takes
            // effect. Returning here also avoids the complaint about a missing --figure. Words
            // before --help must still have been valid, while those after it are not looked at.
            RenderOptions answer;
            answer.help = parse.options.help;
            answer.version = parse.options.version;
            return answer;
        }
    }
    RenderOptions& options = parse.options;
    // A batch run takes its figures from the lines of its file, so the checks for a single scene
    // do not apply to it. This must stay before the two checks that follow, which would refuse
    // every batch.
    if (options.batchPath) return options;
    if (options.jobs) return fail("--jobs goes with --batch");
    if (!parse.figureGiven) return fail("--figure is required; choose " + FigureChoices());
    // Fewer fields than the window has are fine, as the others keep their initial texts; too many
    // are refused. This could not be checked while reading, because a --field may come before its
    // --figure.
    if (const std::size_t takes = FieldsOf(options.window).size(); options.fields.size() > takes)
        return fail(std::string(FigureOf(options.window).name) + " takes " + std::to_string(takes) +
                    " fields, " + std::to_string(options.fields.size()) + " were given");
    for (const FigureGroup& group : options.moreFigures)
        if (const std::size_t takes = FieldsOf(group.window).size(); group.fields.size() > takes)
            return fail(std::string(FigureOf(group.window).name) + " takes " +
                        std::to_string(takes) + " fields, " + std::to_string(group.fields.size()) +
                        " were given");
    // Each comparison counts as 0 or 1, and a path that was not given compares unequal to "-". Two
    // pictures on one stream could not be told apart.
    const int toStandardOutput =
        (options.pngPath == "-") + (options.svgPath == "-") + (options.pdfPath == "-");
    if (toStandardOutput > 1) return fail("only one picture can go to standard output");
    // Must come before the general check below: a second --figure sets worksheetOnly too, and
    // would otherwise be reported by the less specific message.
    if (!options.moreFigures.empty() && options.style != RenderStyle::Worksheet)
        return fail(
            "--figure given twice; several figures in one coordinate system need --style "
            "worksheet");
    // worksheetOnly holds the last such option read, so "--unit 1cm --dpi 300" without the style
    // names --dpi in the message.
    if (!parse.worksheetOnly.empty() && options.style != RenderStyle::Worksheet)
        return fail(std::string(parse.worksheetOnly) +
                    " draws a worksheet: it needs --style worksheet");
    // These options describe the page around the exercises and mean nothing without one. The first
    // given one in this order is reported, not the first on the command line.
    if (options.sheet == SheetPaper::None) {
        for (const auto& [given, name] :
             {std::pair{options.landscape, "--landscape"},
              std::pair{options.nameLine, "--name-line"}, std::pair{options.fit, "--fit"},
              std::pair{options.title.has_value(), "--title"},
              std::pair{options.letters, "--numbering"}})
            if (given) return fail(std::string(name) + " lays out a sheet: it needs --sheet");
    }
    // A worksheet's size on paper follows from --unit and --dpi; it is checked where it is drawn.
    if (options.style == RenderStyle::Worksheet) return options;
    // Applies when a picture is written; a scene that is merely reported may have any size. It
    // comes before the memory estimate, so that the estimate multiplies sides already known to be
    // within the limit.
    if (WritesPicture(options) && std::max(options.width, options.height) > kMaxPictureSide)
        return fail("--size: a picture is at most " + std::to_string(kMaxPictureSide) +
                    " pixels wide and high");
    // The size shown is rounded up to whole MiB, so a run one byte over the limit reads 513 and
    // not 512. A frame of 12000 by 12000 needs 576132002 bytes, which is shown as 550.
    if (options.pngPath && PngRunBytes(options.width, options.height) > kMaxPngRunBytes)
        return fail(
            "--size too large for --png: it would take " +
            std::to_string((PngRunBytes(options.width, options.height) + (1 << 20) - 1) >> 20) +
            " MiB, the limit is " + std::to_string(kMaxPngRunBytes >> 20) + " MiB");
    return options;
}

// Decides by position in kOptions, not by a mark in the row: a new worksheet option must be placed
// between --style and --fit, and any other option outside them, or the help without worksheets
// lists the wrong ones.
bool IsWorksheetOption(std::string_view name) {
    // From --style to --fit in the table.
    const auto at = [](std::string_view of) {
        return std::find_if(kOptions.begin(), kOptions.end(),
                            [&](const RenderOption& option) { return option.name == of; });
    };
    const auto option = at(name);
    // The test against the end comes first, so an unknown name is simply not a worksheet option.
    return option != kOptions.end() && option >= at("--style") && option <= at("--fit");
}

// With `worksheets` false the worksheet options are missing from the text; ParseRenderOptions does
// not depend on this and still knows them.
std::string RenderUsage(bool worksheets) {
    std::vector<std::string> words;
    for (const RenderOption& option : kOptions) {
        if (!option.inBatch || (!worksheets && IsWorksheetOption(option.name))) continue;
        const std::string word = OptionWithValue(option);
        // --figure is required and shown bare, --field may be repeated, and everything else is
        // optional.
        if (option.name == "--figure")
            words.push_back(word);
        else if (option.name == "--field")
            words.push_back('[' + word + "]...");
        else
            words.push_back('[' + word + ']');
    }
    std::string usage;
    AppendWrapped(usage, "Usage: ", words);
    // Written out because the loop above skips these two, which are not allowed in a batch line.
    AppendWrapped(usage, "   or: ", {"--batch FILE", "[--jobs N]"});
    return usage;
}

std::string RenderHelp(bool worksheets) {
    std::string help = RenderUsage(worksheets);
    help += Wrapped("", "",
                    "Does what \"Draw\" does in one entry window of Kurvix, without a display, "
                    "and prints what the window reports: REFUSED and the name of a refused field, "
                    "INFO: and a line of the root report, ERROR and the message of an arithmetic "
                    "failure, PAINT for a repaint.");
    help += "\nOptions:\n";
    // Collected over all listed options before the first is written, as every description starts
    // in the same column.
    std::size_t width = 0;
    const auto left = [](const RenderOption& option) {
        // The six blanks match the width of "  -h, ", which keeps the long names in one column.
        return (option.shortName.empty() ? "      " : "  " + std::string(option.shortName) + ", ") +
               OptionWithValue(option);
    };
    const auto listed = [&](const RenderOption& option) {
        return worksheets || !IsWorksheetOption(option.name);
    };
    for (const RenderOption& option : kOptions)
        if (listed(option)) width = std::max(width, left(option).size());
    for (const RenderOption& option : kOptions) {
        if (!listed(option)) continue;
        const std::string lead = left(option);
        // Pads the left part to two characters beyond the widest one. The subtraction is unsigned
        // and stays at 2 or more because the loop above measured the same options. Further lines
        // of the description are indented to that column.
        help += Wrapped(lead + std::string(width + 2 - lead.size(), ' '),
                        std::string(width + 2, ' '), option.help);
    }
    help += Wrapped("", "",
                    "An option's value is the next word or follows '=': --size 640x480 or "
                    "--size=640x480.");
    help += '\n';
    help += Wrapped("", "",
                    "Figures and their fields in the order --field gives them, each with its name "
                    "in REFUSED lines and its initial text:");
    for (const Figure& figure : kFigures) {
        help += Wrapped("  " + std::string(figure.name) + ": ", "    ", figure.fields);
        // The fields come from the window itself, in the order in which --field fills them, so a
        // reader can count off which text goes where.
        for (const EntryField& field : FieldsOf(figure.window))
            help += "      " + std::string(field.name) + "  " + std::string(field.accessibleName) +
                    " (" + std::string(field.initialText) + ")\n";
    }
    help += '\n';
    help += Wrapped("", "",
                    std::string("Exit status: 0 when the scene was drawn and everything written, "
                                "1 when a picture or standard output could not be written, 2 for "
                                "a command line or batch line that is not valid") +
                        (worksheets ? ", 3 when a worksheet was asked for and \"Draw\" refused a "
                                      "field or failed (no worksheet is written then). For the "
                                      "exact frame"
                                    : ". For the frame") +
                        " a refused field or an arithmetic failure is a result, not a fault.");
    return help;
}

std::string RenderVersion() {
    // KURVIX_VERSION must be a string literal: it is joined with its neighbours when the program
    // is compiled.
    return std::string(kProgram) +
           " (Kurvix) " KURVIX_VERSION
           "\n"
           "Copyright (C) 2026 the Kurvix developers\n"
           "Licence GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace kurvix
