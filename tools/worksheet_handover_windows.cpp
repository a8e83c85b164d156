// The Windows form of the hand-over: kurvix-worksheet is not built there, so a worksheet run
// says so and fails.
#include <cstdio>

#include "tools/render_run.h"
#include "tools/worksheet_handover.h"

namespace kurvix {
namespace {

void Complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "kurvix-render: %s\n", message.c_str());
}

}  // namespace

std::string WorksheetProgram() {
    return KURVIX_WORKSHEET_INSTALLED;
}

int RunWorksheetInstead(char**) {
    Complain("worksheets are not drawn on this system");
    return kRenderWriteFailed;
}

int HandOverBatch(long line, const std::string&, std::FILE*, int) {
    Complain("line " + std::to_string(line) + ": worksheets are not drawn on this system");
    return -1;
}

}  // namespace kurvix
