#include "tools/number_step_note.h"

#include "worksheet/draw.h"

namespace kurvix {

void NoteNumberStep(long line, const WorksheetPage& page,
                    const std::function<void(long line, const std::string& message)>& fail) {
    // Said, not done silently: at a small unit the numbers would crowd.
    if (const int step = AxisNumberStep(page); step > 1)
        fail(line, "note: at this --unit the axes are numbered every " + std::to_string(step) +
                       " units, the numbers of every unit would crowd");
}

}  // namespace kurvix
