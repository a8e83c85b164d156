// Names and messages shown on one line, whatever bytes they hold.

#include "tools/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace kurvix {
namespace {

TEST(QuotedName, EscapesWhatWouldBreakOrCutTheLine) {
    // The names are std::string so that one can hold a NUL. Its length of 8 is given by hand (3 +
    // 1 + 4), as the literal alone would stop after "nul".
    const struct {
        std::string name, shown;
    } cases[] = {
        {"p.png", "'p.png'"},
        {"", "''"},
        {"two\nlines.png", "'two\\nlines.png'"},
        {std::string("nul\0byte", 8), "'nul\\x00byte'"},
        {"tab\tcr\r", "'tab\\tcr\\r'"},
        {"it's", "'it\\'s'"},
        {"back\\slash", "'back\\\\slash'"},
        {"bell\a del\x7f", "'bell\\x07 del\\x7f'"},
        {"größe.png", "'größe.png'"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedName(c.name), c.shown);
}

// A name of exactly 256 bytes is shown whole. Beyond that the dots stand outside the closing
// quote, so they cannot be taken for part of the name.
TEST(QuotedName, ShowsOnlyTheStartOfAVeryLongName) {
    EXPECT_EQ(QuotedName(std::string(256, 'a')), "'" + std::string(256, 'a') + "'");
    EXPECT_EQ(QuotedName(std::string(1 << 20, 'a')), "'" + std::string(256, 'a') + "'...");
}

// Messages already contain quotes around names, so these stay as they are. The limit here is 4096
// bytes, followed by dots.
TEST(OneLine, KeepsQuotesAndEscapesControlBytes) {
    EXPECT_EQ(OneLine("unknown figure 'a\nb'"), "unknown figure 'a\\nb'");
    EXPECT_EQ(OneLine(std::string("x\0y", 3)), "x\\x00y");
    EXPECT_EQ(OneLine(std::string(5000, 'm')), std::string(4096, 'm') + "...");
}

}  // namespace
}  // namespace kurvix
