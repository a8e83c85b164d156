// The command line of kurvix-render: every option of the table in both of its forms, the
// messages of bad usage, and the help and the man page naming every option.

#include "scene/render_options.h"
#include "scene/render_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kurvix {
namespace {

// An empty result means the words were refused and `error` says why. With `inBatch` they are
// parsed as one line of a batch file, where some options are not allowed.
std::optional<RenderOptions> Parse(const std::vector<std::string>& args, std::string& error,
                                   bool inBatch = false) {
    return ParseRenderOptions(args, error, inBatch);
}

struct OptionCase {
    const char* option;
    const char* value;  // nullptr for an option without a value
    // Looks at the parsed options and tells whether the value arrived in its field; some cases
    // also check that a neighbouring field stayed untouched, such as the SVG path after --png.
    std::function<bool(const RenderOptions&)> took;
};

// One case for each option of the table: given after --figure line (or alone where it stands
// alone), as "--option value" and as "--option=value".
const std::vector<OptionCase>& OptionCases() {
    // Built once and returned by reference, which the search below depends on: it takes begin()
    // and end() from separate calls, and they must belong to the same vector.
    static const std::vector<OptionCase> cases = {
        {"--figure", "ellipse", [](const auto& o) { return o.window == EntryWindow::Ellipse; }},
        {"--field", "-3.5",
         [](const auto& o) { return o.fields == std::vector<std::string>{"-3.5"}; }},
        {"--size", "640x480", [](const auto& o) { return o.width == 640 && o.height == 480; }},
        {"--repaint", nullptr, [](const auto& o) { return o.repaint; }},
        {"--ops", nullptr, [](const auto& o) { return o.ops; }},
        {"--png", "-", [](const auto& o) { return o.pngPath == "-" && !o.svgPath; }},
        {"--svg", "a b.svg", [](const auto& o) { return o.svgPath == "a b.svg" && !o.pngPath; }},
        {"--style", "worksheet", [](const auto& o) { return o.style == RenderStyle::Worksheet; }},
        {"--pdf", "sheet.pdf", [](const auto& o) { return o.pdfPath == "sheet.pdf"; }},
        {"--unit", "0.5in",
         [](const auto& o) {
             return o.unit.value == 0.5 && o.unit.unit == PaperLength::Unit::Inch;
         }},
        {"--dpi", "600", [](const auto& o) { return o.dpi == 600; }},
        {"--range", "-2:6,-5:1",
         [](const auto& o) {
             return o.range && o.range->x0 == -2 && o.range->x1 == 6 && o.range->y0 == -5 &&
                    o.range->y1 == 1;
         }},
        {"--mark", "vertex,intersections,roots",
         [](const auto& o) { return o.marks == (kMarkVertex | kMarkIntersections | kMarkRoots); }},
        {"--decimals", "0", [](const auto& o) { return o.decimals == 0; }},
        {"--copy", "both", [](const auto& o) { return o.copy == WorksheetCopy::Both; }},
        {"--background", "none", [](const auto& o) { return o.transparent; }},
        {"--strict", nullptr, [](const auto& o) { return o.strict; }},
        {"--sheet", "letter", [](const auto& o) { return o.sheet == SheetPaper::Letter; }},
        {"--landscape", nullptr, [](const auto& o) { return o.landscape; }},
        {"--title", "Übung 3: Parabeln",
         [](const auto& o) { return o.title == "Übung 3: Parabeln"; }},
        {"--name-line", nullptr, [](const auto& o) { return o.nameLine; }},
        {"--numbering", "letters", [](const auto& o) { return o.letters; }},
        {"--fit", nullptr, [](const auto& o) { return o.fit; }},
        {"--batch", "-", [](const auto& o) { return o.batchPath == "-"; }},
        {"--jobs", "4", [](const auto& o) { return o.jobs == 4 && o.batchPath == "-"; }},
        {"--help", nullptr, [](const auto& o) { return o.help && !o.version; }},
        {"--version", nullptr, [](const auto& o) { return o.version && !o.help; }},
    };
    return cases;
}

// These are parsed without a figure before them. --jobs is not among them, since it needs --batch,
// and the test gives it that itself.
bool StandsAlone(std::string_view option) {
    return option == "--batch" || option == "--help" || option == "--version";
}

// The loop runs over the program's own table, so an option added there fails here until it has a
// case. Each option is parsed in a command line of its own, with just the words before it that
// make it acceptable.
TEST(RenderOptionTable, EveryOptionIsTakenInBothForms) {
    for (const RenderOption& row : RenderOptionTable()) {
        const auto c = std::find_if(OptionCases().begin(), OptionCases().end(),
                                    [&](const OptionCase& c) { return c.option == row.name; });
        ASSERT_NE(c, OptionCases().end()) << row.name << " has no case here";
        // The case and the table must agree on whether the option takes a value, because the case
        // alone decides below which forms are tried.
        EXPECT_EQ(c->value == nullptr, row.valueName.empty()) << row.name;
        // The words put before the option under test. For --title they grow to --figure line
        // --style worksheet --sheet a4; for --figure and the options that stand alone they stay
        // empty.
        std::vector<std::string> lead;
        if (!StandsAlone(row.name) && row.name != "--figure") lead = {"--figure", "line"};
        // This replaces the figure set just above, because --batch takes no other option but
        // --jobs. The "-" is also the batch path that the --jobs case expects.
        if (row.name == "--jobs") lead = {"--batch", "-"};
        // Options that only a worksheet takes come with its style.
        const std::set<std::string_view> worksheet{
            "--pdf",      "--unit", "--dpi",        "--range",  "--mark",
            "--decimals", "--copy", "--background", "--strict", "--sheet"};
        // These lay out a sheet and so need --sheet as well as the worksheet style; --sheet itself
        // needs only the style and stands in the set above.
        const std::set<std::string_view> sheet{"--landscape", "--title", "--name-line",
                                               "--numbering", "--fit"};
        if (worksheet.count(row.name) || sheet.count(row.name))
            lead.insert(lead.end(), {"--style", "worksheet"});
        if (sheet.count(row.name)) lead.insert(lead.end(), {"--sheet", "a4"});
        std::vector<std::vector<std::string>> forms;
        if (c->value) {
            // The comma joins two steps: a copy of the lead is added, then that copy is extended.
            // The value is a word of its own here, as in "--size", "640x480"; the next form joins
            // them as "--size=640x480".
            forms.push_back(lead), forms.back().insert(forms.back().end(), {c->option, c->value});
            forms.push_back(lead), forms.back().push_back(std::string(c->option) + "=" + c->value);
        } else {
            forms.push_back(lead), forms.back().push_back(c->option);
        }
        for (const auto& args : forms) {
            std::string error;
            const auto options = Parse(args, error);
            // Stops the test on a refusal, since the next line reads through the optional.
            ASSERT_TRUE(options) << ::testing::PrintToString(args) << ": " << error;
            EXPECT_TRUE(c->took(*options)) << ::testing::PrintToString(args);
        }
    }
}

TEST(RenderOptionTable, ShortFormsAndValuesThatLookLikeOptions) {
    std::string error;
    const auto help = Parse({"-h"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    // A value is the next word whatever it looks like, or all that follows the first '='.
    const auto options =
        Parse({"--figure=line", "--field", "--ops", "--field=", "--png", "--svg"}, error);
    ASSERT_TRUE(options) << error;
    // "--ops" was taken as the text of the first --field, so the switch below stays off, and
    // "--field=" gives an empty text, which still counts as a field. In the same way "--svg"
    // becomes the path of --png.
    EXPECT_EQ(options->fields, (std::vector<std::string>{"--ops", ""}));
    EXPECT_FALSE(options->ops);
    EXPECT_EQ(options->pngPath, "--svg");
    EXPECT_FALSE(options->svgPath);
    const auto equals = Parse({"--figure", "line", "--field=a=b"}, error);
    ASSERT_TRUE(equals) << error;
    EXPECT_EQ(equals->fields, std::vector<std::string>{"a=b"});
    // --help answers whatever follows it.
    const auto first = Parse({"--figure", "line", "--help", "--bogus"}, error);
    ASSERT_TRUE(first) << error;
    // Parsing succeeds although --bogus is unknown, so nothing after --help is checked.
    EXPECT_TRUE(first->help);
}

// Each case pins one message in full, and some pin which fault wins. Five figures without a style
// get the limit of 4, while two get the hint at --style worksheet. Fields belong to the figure
// before them, so of two lines only the second has 3 fields. The range -150:51 spans 201 units,
// one more than allowed. "--bogus=1" is named without its value, but "-h=1" is quoted whole, as
// the short form takes no "=".
TEST(RenderOptionTable, BadUsageNamesTheFaultAndTheChoices) {
    const std::string figures = "parabola, fracparabola, line, fracline or ellipse";
    const struct {
        std::vector<std::string> args;
        std::string error;
        // False unless a case sets it. The cases that do are --jobs, --batch, --help and
        // --version, which a batch line refuses whatever else it holds.
        bool inBatch = false;
    } cases[] = {
        {{}, "nothing to do: give --figure FIGURE or --batch FILE"},
        {{"--figure", "parabol"}, "unknown figure 'parabol'; choose " + figures},
        {{"--figure=Line"}, "unknown figure 'Line'; choose " + figures},
        {{"--ops"}, "--figure is required; choose " + figures},
        {{"--figure", "line", "--field", "1", "--field", "2", "--field", "3"},
         "line takes 2 fields, 3 were given"},
        {{"--figure", "ellipse", "--field=1", "--field=2", "--field=3", "--field=4"},
         "ellipse takes 2 fields, 4 were given"},
        {{"--figure", "line", "--figure", "line"},
         "--figure given twice; several figures in one coordinate system need --style "
         "worksheet"},
        {{"--figure", "line", "--figure", "line", "--field", "1", "--field", "2", "--field", "3",
          "--style", "worksheet"},
         "line takes 2 fields, 3 were given"},
        {{"--figure=line", "--figure=line", "--figure=line", "--figure=line", "--figure=line"},
         "--figure: at most 4 figures in one coordinate system, as many as their line styles "
         "tell apart"},
        {{"--figure", "line", "--style", "worksheet", "--range", "3:3,0:1"},
         "--range: the first number of each axis must be below the second, not '3:3,0:1'"},
        {{"--figure", "line", "--style", "worksheet", "--range", "-150:51,0:1"},
         "--range: at most 200 units an axis, not '-150:51,0:1'"},
        {{"--figure", "line", "--style", "worksheet", "--range", "1:2"},
         "--range takes X0:X1,Y0:Y1 in whole units, such as -4:4,-3:5, not '1:2'"},
        {{"--figure", "line", "--style", "worksheet", "--range", "0.5:2,0:1"},
         "--range takes X0:X1,Y0:Y1 in whole units, such as -4:4,-3:5, not '0.5:2,0:1'"},
        {{"--figure", "line", "--style", "worksheet", "--mark", "roots,top"},
         "unknown mark 'top' in --mark; choose roots, vertex, intercept, intersections or "
         "none, separated by commas"},
        {{"--figure", "line", "--style", "worksheet", "--sheet", "a3"},
         "unknown sheet 'a3'; choose a4, a5 or letter"},
        {{"--figure", "line", "--style", "worksheet", "--copy", "teacher"},
         "unknown copy 'teacher'; choose student, solution or both"},
        {{"--figure", "line", "--style", "worksheet", "--decimals", "7"},
         "--decimals takes a whole number from 0 to 6, not '7'"},
        {{"--figure", "line", "--style", "worksheet", "--background", "black"},
         "unknown background 'black'; choose white or none"},
        {{"--figure", "line", "--style", "worksheet", "--title", "Parabeln"},
         "--title lays out a sheet: it needs --sheet"},
        {{"--figure", "line", "--sheet", "a4"},
         "--sheet draws a worksheet: it needs --style worksheet"},
        {{"--figure"}, "--figure needs a value: --figure FIGURE"},
        {{"--figure", "line", "--field"}, "--field needs a value: --field TEXT"},
        {{"--figure", "line", "--size", "10"},
         "--size takes WxH with two positive whole numbers, not '10'"},
        {{"--figure", "line", "--size=0x10"},
         "--size takes WxH with two positive whole numbers, not '0x10'"},
        {{"--figure", "line", "--ops=yes"}, "--ops takes no value"},
        {{"--figure", "line", "--bogus"}, "unknown option '--bogus'"},
        {{"--figure", "line", "--bogus=1"}, "unknown option '--bogus'"},
        {{"--figure", "line", "-x"}, "unknown option '-x'"},
        {{"-h=1"}, "unknown option '-h=1'"},
        {{"--figure", "line", "parabola"}, "unexpected argument 'parabola'"},
        {{"--batch", "a", "--ops"}, "--batch takes no other option but --jobs"},
        {{"--ops", "--batch=a"}, "--batch takes no other option but --jobs"},
        {{"--jobs", "2", "--batch", "a", "--jobs=3", "--ops"},
         "--batch takes no other option but --jobs"},
        {{"--figure", "line", "--jobs", "2"}, "--jobs goes with --batch"},
        {{"--batch", "a", "--jobs", "0"}, "--jobs takes a positive whole number, not '0'"},
        {{"--batch", "a", "--jobs=x"}, "--jobs takes a positive whole number, not 'x'"},
        {{"--jobs", "2"}, "--jobs cannot be used in a batch line", true},
        {{"--figure", "line", "--png", "-", "--svg", "-"},
         "only one picture can go to standard output"},
        {{"--batch", "a"}, "--batch cannot be used in a batch line", true},
        {{"--help"}, "--help cannot be used in a batch line", true},
        {{"--version"}, "--version cannot be used in a batch line", true},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that a message left by the one before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error, c.inBatch)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << ::testing::PrintToString(c.args);
    }
}

// Each word starting with "--" or "-" followed by a letter, as written in `text`.
std::set<std::string> OptionWords(const std::string& text) {
    std::set<std::string> words;
    // Goes from one run of hyphens to the next. "-h, --help" gives "-h" and "--help", and
    // "--jobs=4" gives "--jobs", since "=" ends a word.
    for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos;) {
        std::size_t end = at;
        while (end < text.size() && text[end] == '-') ++end;
        // The length of the run is kept because a word needs something after its hyphens, and
        // because more than two of them, as in a ruled line, make no option.
        const std::size_t dashes = end - at;
        // Hyphens inside the name are taken along, so "--name-line" stays one word. The cast is
        // needed because the help holds UTF-8 bytes such as those of "²", which may be negative as
        // char, and std::isalnum is undefined for such values.
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     (text[end] == '-' && end > at + dashes)))
            ++end;
        // A hyphen after a letter or digit joins a compound, as in "semi-axis", and starts no
        // option.
        const bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        if (startsWord && dashes <= 2 && end > at + dashes &&
            std::isalpha(static_cast<unsigned char>(text[at + dashes])))
            words.insert(text.substr(at, end - at));
        // `end` lies at least one past the hyphen found, so the search always moves on. Words that
        // were turned down are skipped whole too.
        at = end;
    }
    return words;
}

// Long and short names together, with their hyphens, so that the set can be compared directly with
// what OptionWords finds in a text.
std::set<std::string> TableNames() {
    std::set<std::string> names;
    for (const RenderOption& option : RenderOptionTable()) {
        names.insert(std::string(option.name));
        if (!option.shortName.empty()) names.insert(std::string(option.shortName));
    }
    return names;
}

TEST(RenderOptionTable, HelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = RenderHelp();
    for (const RenderOption& option : RenderOptionTable()) {
        // Long names line up in one column: six blanks, or two blanks, a short name such as "-h",
        // a comma and a blank. The line break in front keeps a mention in running text from
        // counting as the option's own entry.
        std::string start = option.shortName.empty() ? "\n      " + std::string(option.name)
                                                     : "\n  " + std::string(option.shortName) +
                                                           ", " + std::string(option.name);
        if (!option.valueName.empty()) start += " " + std::string(option.valueName);
        // The blank after the name or value makes the match end there, so a longer name with the
        // same beginning does not satisfy it.
        EXPECT_NE(help.find(start + " "), std::string::npos) << option.name;
    }
    // Every field of every figure, by the name its REFUSED line gives.
    for (const std::string figure : {"parabola", "fracparabola", "line", "fracline", "ellipse"})
        EXPECT_NE(help.find("\n  " + figure + ": "), std::string::npos) << figure;
    EXPECT_NE(help.find("  parabola: a, b, c of y = ax² + bx + c\n      Edit1  a, the "
                        "coefficient of x² (1)\n      edit2  b, the coefficient of x (0)\n"
                        "      edit3  c, the constant term (0)\n"),
              std::string::npos);
    for (const std::string line : {"      Edit6  denominator of c", "      Edit3  denominator of a",
                                   "      Edit2  b, the semi-axis along y"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    // Lines fit a terminal of 80 columns; "²" is one column in two bytes.
    std::istringstream lines(help);
    // Continuation bytes of UTF-8 have 10 as their top two bits and are left out of the count. "²"
    // is C2 B2: C2 counts and B2 does not. The limit of 79 leaves the last column free.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(
            std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }), 79)
            << line;
}

// The man page's OPTIONS section: the tag line of each entry names the options it describes.
TEST(RenderOptionTable, ManPageListsEveryOptionAndNoOther) {
    std::ifstream in(KURVIX_RENDER_MAN_PAGE);
    // A page that cannot be opened ends the test here, with its path in the message, rather than
    // as an empty list further down.
    ASSERT_TRUE(in) << KURVIX_RENDER_MAN_PAGE;
    std::set<std::string> listed;
    bool inOptions = false;
    bool tag = false;
    for (std::string line; std::getline(in, line);) {
        // Every section heading sets this anew, so the next .SH after OPTIONS switches it off and
        // options named in other sections are not collected.
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (tag) {
            std::string plain;
            // In roff a hyphen to be printed as a minus is written "\-". Only the backslash before
            // a hyphen is dropped, turning "\-\-png" into "--png" for OptionWords; other escapes
            // stay.
            for (std::size_t i = 0; i < line.size(); ++i)
                if (!(line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-'))
                    plain += line[i];
            for (const std::string& word : OptionWords(plain)) listed.insert(word);
        }
        // Set after the line has been handled, so it holds for the following line: .TP announces
        // the tag, and only that one line is searched, not the description below it.
        tag = line == ".TP";
    }
    // Equal sets fail both ways: for an option the page leaves out, short names included, and for
    // one it lists that the table does not have.
    EXPECT_EQ(listed, TableNames());
}

// A build without the worksheet program lists none of the worksheet's options, nor its exit
// status; every other option stays.
TEST(RenderOptionTable, HelpWithoutWorksheetsListsOnlyWhatWorks) {
    // The full help is the counterpart: an option missing from the reduced help proves something
    // only if it is present here.
    const std::set<std::string> all = OptionWords(RenderHelp());
    const std::set<std::string> without = OptionWords(RenderHelp(false));
    const std::set<std::string> usage = OptionWords(RenderUsage(false));
    // Written out by hand, so that IsWorksheetOption is itself checked; the loop over the table
    // further down relies on its answer.
    for (const std::string worksheetOnly : {"--style", "--pdf", "--unit", "--dpi", "--range",
                                            "--mark", "--sheet", "--title", "--fit"}) {
        EXPECT_TRUE(IsWorksheetOption(worksheetOnly)) << worksheetOnly;
        EXPECT_TRUE(all.contains(worksheetOnly)) << worksheetOnly;
        EXPECT_FALSE(without.contains(worksheetOnly)) << worksheetOnly;
        EXPECT_FALSE(usage.contains(worksheetOnly)) << worksheetOnly;
    }
    // Checks both directions at once: a worksheet option must be gone, and any other must still be
    // there.
    for (const RenderOption& option : RenderOptionTable())
        EXPECT_EQ(without.contains(std::string(option.name)), !IsWorksheetOption(option.name))
            << option.name;
    for (const std::string frameOption : {"--figure", "--field", "--png", "--svg", "--batch"})
        EXPECT_FALSE(IsWorksheetOption(frameOption)) << frameOption;
    // Not only the options but the very word must be gone, descriptions and exit status included.
    EXPECT_EQ(RenderHelp(false).find("worksheet"), std::string::npos) << RenderHelp(false);
    EXPECT_NE(RenderHelp().find("3 when a worksheet was asked for"), std::string::npos);
}

// The usage text must name the options allowed in a batch line together with --batch and --jobs.
// An option outside these must not appear, so the table's `inBatch` also decides what the usage
// shows.
TEST(RenderOptionTable, UsageShowsEveryOptionOfABatchLine) {
    const std::set<std::string> usage = OptionWords(RenderUsage());
    for (const RenderOption& option : RenderOptionTable())
        EXPECT_EQ(usage.count(std::string(option.name)) > 0,
                  option.inBatch || option.name == "--batch" || option.name == "--jobs")
            << option.name;
}

}  // namespace
}  // namespace kurvix
