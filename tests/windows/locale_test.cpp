// The root report under locales whose decimal point is not ".": the program takes its locale
// from the environment at start-up, as every Qt program does, and its numbers must not care.

#include <QAction>
#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/windows/program_fixture.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

class RootReportUnderLocale : public ProgramTest,
                              public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        // As at start-up: the locale comes from the environment.
        setenv("LC_ALL", GetParam(), 1);
        if (std::setlocale(LC_ALL, "") == nullptr) {
            unsetenv("LC_ALL");
            // The locale test step makes the locales first and asks for them.
            if (std::getenv("KURVIX_REQUIRE_LOCALES") != nullptr)
                FAIL() << GetParam() << " is not installed";
            GTEST_SKIP() << GetParam() << " is not installed";
        }
        ASSERT_STRNE(std::localeconv()->decimal_point, ".") << "the locale is in effect";
        ProgramTest::SetUp();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        unsetenv("LC_ALL");
        std::setlocale(LC_ALL, "C");
    }
};

TEST_P(RootReportUnderLocale, WritesAsciiDigitsAndPoint) {
    Start();
    Choose(Form1->Parabel1);
    const std::vector<std::array<const char*, 3>> parabolas{
        {"1", "-3", "2"}, {"2", "-27", "25"}, {"1e-36", "-1.5", "0"}, {"0.5", "0", "-0,5"}};
    DrawParabolas(parabolas);
    // The memo's own empty first line, then each report with its empty line.
    EXPECT_EQ(InfoLines(),
              (QStringList{"", "", "root 1: 1.00000000", "root 2: 2.00000000", "",
                           "root 1: 1.00000000", "root 2: 12.50000000", "", "root 1: 0.00000000",
                           "root 2:  1.5E+0036", "", "root: 0.00000000"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, RootReportUnderLocale,
                         ::testing::Values("de_DE.UTF-8", "ps_AF.UTF-8"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

}  // namespace
