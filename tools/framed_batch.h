#pragma once
// How the rest of a batch goes to the worksheet program: framed (see kEndOfBatchLine), line by
// line as it arrives, so that a batch fed line by line is still answered line by line, and
// only the end-of-batch line, sent once the whole batch is read, tells the program that its
// PDFs are complete. The same on every system; only the writing is the system's.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace kurvix {

// Sends batch line `text` and everything after it in `in` through `write`, which says whether
// the reader still takes more; once it does not, the rest is read no further. Returns 0, or
// the errno value of a failure to read `in` (then no end-of-batch line is sent).
int SendFramedBatch(const std::string& text, std::FILE* in,
                    const std::function<bool(const char*, std::size_t)>& write);

// Why the worksheet program `program` cannot be run (`error`, an errno value). One that is
// nowhere was looked for beside this program, in `ownFolder`, first: both places are named.
std::string CannotRunWorksheet(const std::string& program, const std::string& ownFolder, int error);

// kurvix-render's own complaint on standard error, after what it printed so far.
void ComplainOfWorksheet(const std::string& message);

}  // namespace kurvix
