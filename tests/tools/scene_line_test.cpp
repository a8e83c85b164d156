/*
 * Checks how a line of command options is turned into separate words and which lines are passed
 * over as blank. SplitSceneLine returns the words, or an empty result with a message in its error
 * argument when a quote is left open, so the tests look at the result before using the words.
 * IsBlankSceneLine is tested by itself on empty lines, comments and lines with options.
 */
#include "tools/scene_line.h"

#include <gtest/gtest.h>

namespace kurvix {
namespace {

TEST(SceneLine, SplitsLikeAShellForSimpleQuoting) {
    // A backslash is literal inside single quotes. Inside double quotes it escapes a quote or a
    // backslash, while \n stays two characters. Empty quotes still make a word, adjoining pieces
    // join into one, and the carriage return of a CRLF line is dropped.
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"--figure parabola --field 1", {"--figure", "parabola", "--field", "1"}},
        {"  \t--ops\t\t--repaint  ", {"--ops", "--repaint"}},
        {"--field '' --field \"\"", {"--field", "", "--field", ""}},
        {"--field '1 2' --field \"a b\"", {"--field", "1 2", "--field", "a b"}},
        {"--field 'a\\b\"c'", {"--field", "a\\b\"c"}},
        {"--field \"q\\\"s\\\\t\\n\"", {"--field", "q\"s\\t\\n"}},
        {"--field a\\ b", {"--field", "a b"}},
        {"--field x'y z'\"w\"", {"--field", "xy zw"}},
        {"--png out.png\r", {"--png", "out.png"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto words = SplitSceneLine(c.line, error);
        // An assertion that ends the test, because the next line dereferences the result.
        ASSERT_TRUE(words) << c.line;
        EXPECT_EQ(*words, c.words) << c.line;
    }
}

TEST(SceneLine, UnclosedQuoteIsAnError) {
    // In the last line the final quote is escaped and so belongs to the word, which leaves the
    // opening quote unclosed.
    for (const char* line : {"--field 'abc", "--field \"abc", "--field \"abc\\\""}) {
        std::string error;
        EXPECT_FALSE(SplitSceneLine(line, error)) << line;
        EXPECT_NE(error.find("unclosed"), std::string::npos) << line;
    }
}

TEST(SceneLine, BlankAndCommentLinesHoldNoScene) {
    EXPECT_TRUE(IsBlankSceneLine(""));
    EXPECT_TRUE(IsBlankSceneLine(" \t\r"));
    EXPECT_TRUE(IsBlankSceneLine("  # a comment"));
    EXPECT_FALSE(IsBlankSceneLine("--figure line"));
    // A # makes a comment when it is the first thing after the blanks; behind options it does not
    // make the line blank.
    EXPECT_FALSE(IsBlankSceneLine("--figure line # not a comment"));
}

}  // namespace
}  // namespace kurvix
