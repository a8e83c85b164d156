#pragma once
// The note a worksheet or a sheet gives when its axes are not numbered at every unit.

#include <functional>
#include <string>

namespace kurvix {

struct WorksheetPage;

// A note for line `line` when the axes of `page` are not numbered at every unit, given to `fail`
// as the failures of the line are.
void NoteNumberStep(long line, const WorksheetPage& page,
                    const std::function<void(long line, const std::string& message)>& fail);

}  // namespace kurvix
