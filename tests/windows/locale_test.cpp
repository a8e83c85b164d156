// The root report under locales whose decimal point is not ".": the program takes its locale
// from the environment at start-up, as every Qt program does on POSIX systems (on Windows from
// the user's settings), and its numbers must not care.

#include <QAction>
#include <QtGlobal>
#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/windows/program_fixture.h"
#include "windows/info.h"
#include "windows/kurvix.h"
#include "windows/parabel.h"

using namespace kurvix;

namespace {

// One locale by the names of both systems.
struct LocaleCase {
    const char* posix;
    const char* windows;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.posix;
}

// Enters the locale as the program would get it: on POSIX systems from the environment; the C
// library of Windows reads no environment for it, so it is named there.
const char* EnterLocale(const LocaleCase& c) {
#ifdef _WIN32
    return std::setlocale(LC_ALL, c.windows);
#else
    qputenv("LC_ALL", c.posix);
    return std::setlocale(LC_ALL, "");
#endif
}

class RootReportUnderLocale : public ProgramTest, public ::testing::WithParamInterface<LocaleCase> {
  protected:
    void SetUp() override {
        if (EnterLocale(GetParam()) == nullptr) {
            qunsetenv("LC_ALL");
            // The locale test step makes the locales first and asks for them.
            if (std::getenv("KURVIX_REQUIRE_LOCALES") != nullptr)
                FAIL() << GetParam().posix << " is not installed";
            GTEST_SKIP() << GetParam().posix << " is not installed";
        }
        ASSERT_STRNE(std::localeconv()->decimal_point, ".") << "the locale is in effect";
        ProgramTest::SetUp();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        qunsetenv("LC_ALL");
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
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", "German_Germany"},
                                           LocaleCase{"ps_AF.UTF-8", "Pashto_Afghanistan"}),
                         [](const auto& info) {
                             return std::string(info.param.posix).substr(0, 5);
                         });

}  // namespace
