/*
 * Builds the usage, help and version texts as strings and prints nothing itself. RenderHelp starts
 * with the text of RenderUsage and adds the options, the figures with their fields, and the exit
 * statuses. Both walk the option table in its order and pass over worksheet options when asked to,
 * by way of IsWorksheetOption. That test goes by position in the table, so the table's order
 * carries meaning here.
 */
#include "scene/render_help.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/plot/figures.h"
#include "engine/program_version.h"
#include "scene/render_options.h"
#include "scene/text_wrap.h"

namespace kurvix {
namespace {

constexpr std::string_view kProgram = "kurvix-render";

}  // namespace

bool IsWorksheetOption(std::string_view name) {
    // From --style to --fit in the table.
    const auto table = RenderOptionTable();
    // Looks a name up in the one span taken above, so that the positions compared below belong to
    // the same sequence.
    const auto at = [&](std::string_view of) {
        return std::find_if(table.begin(), table.end(),
                            [&](const RenderOption& option) { return option.name == of; });
    };
    // A name that is not in the table gives its end, which is tested first and answers false. The
    // range includes both --style and --fit; --strict, for example, lies between them and counts,
    // while --ops stands before --style and does not.
    const auto option = at(name);
    return option != table.end() && option >= at("--style") && option <= at("--fit");
}

// Options that a batch line may not use are left out of the first line; --batch and --jobs get the
// second line instead, written out by hand.
std::string RenderUsage(bool worksheets) {
    std::vector<std::string> words;
    for (const RenderOption& option : RenderOptionTable()) {
        if (!option.inBatch || (!worksheets && IsWorksheetOption(option.name))) continue;
        const std::string word = OptionWithValue(option);
        // The one required option stands bare, the repeatable one becomes "[--field TEXT]...", and
        // the rest are bracketed as optional.
        if (option.name == "--figure")
            words.push_back(word);
        else if (option.name == "--field")
            words.push_back('[' + word + "]...");
        else
            words.push_back('[' + word + ']');
    }
    std::string usage;
    AppendUsageLine(usage, "Usage: ", kProgram, words);
    AppendUsageLine(usage, "   or: ", kProgram, {"--batch FILE", "[--jobs N]"});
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
    std::size_t width = 0;
    const auto left = [](const RenderOption& option) {
        // Six blanks stand in for "  -h, ", so that long names start in the same column with or
        // without a short one.
        return (option.shortName.empty() ? "      " : "  " + std::string(option.shortName) + ", ") +
               OptionWithValue(option);
    };
    const auto listed = [&](const RenderOption& option) {
        return worksheets || !IsWorksheetOption(option.name);
    };
    // A first pass finds the widest left part, because the help column must be known before the
    // first option is written. Both passes must use the same filter.
    for (const RenderOption& option : RenderOptionTable())
        if (listed(option)) width = std::max(width, left(option).size());
    for (const RenderOption& option : RenderOptionTable()) {
        if (!listed(option)) continue;
        const std::string lead = left(option);
        // `width` is the maximum over the listed options, so the unsigned subtraction cannot wrap.
        // With worksheets the widest is "--background BACKGROUND" at 29 characters; "--size WxH"
        // takes 16 and gets 15 blanks, and all descriptions start after 31.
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
    for (const FigureRow& figure : kFigures) {
        help += Wrapped("  " + std::string(figure.name) + ": ", "    ", figure.fieldsHelp);
        for (const EntryField& field : FieldsOf(figure.window))
            help += "      " + std::string(field.name) + "  " + std::string(field.accessibleName) +
                    " (" + std::string(field.initialText) + ")\n";
    }
    help += '\n';
    // The sentence is joined from pieces: status 3 is mentioned when worksheets are listed, and
    // both variants then run into the same ending.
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
    return VersionText(kProgram);
}

}  // namespace kurvix
