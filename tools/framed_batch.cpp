/*
 * Copies a batch to a reader line by line, doubling a NUL byte at the start of a line as part of
 * the framing, and words the complaints about the worksheet program. A reader that takes no more
 * ends the copying; a read failure holds back the end-of-batch line.
 */
#include "tools/framed_batch.h"

#include <cerrno>
#include <cstring>

#include "tools/batch_lines.h"

namespace kurvix {

int SendFramedBatch(const std::string& text, std::FILE* in,
                    const std::function<bool(const char*, std::size_t)>& write) {
    // A line that starts with a NUL byte goes with another one in front.
    std::string chunk = text;
    if (!chunk.empty() && chunk[0] == '\0') chunk.insert(chunk.begin(), '\0');
    chunk += '\n';
    bool open = write(chunk.data(), chunk.size());
    chunk.clear();
    bool lineStart = true;
    for (int c; open && (c = std::getc(in)) != EOF;) {
        if (lineStart && c == '\0') chunk += '\0';
        chunk += char(c);
        lineStart = c == '\n';
        // Sending at each newline lets the reader answer a line before the next arrives. The size
        // limit keeps a long line from piling up in memory; lineStart is then still false, so a
        // NUL in mid-line is not doubled.
        if (lineStart || chunk.size() >= 4096) {
            open = write(chunk.data(), chunk.size());
            chunk.clear();
        }
    }
    // A failed read that left errno at 0 must still differ from success, hence EIO.
    const int readFailure = std::ferror(in) ? (errno ? errno : EIO) : 0;
    if (!readFailure) {
        // A last line without a newline gets one, so that the end-of-batch line starts a line of
        // its own.
        if (!lineStart) chunk += '\n';
        chunk.append(kEndOfBatchLine, kEndOfBatchLineSize);
        if (open) write(chunk.data(), chunk.size());
    }
    return readFailure;
}

std::string CannotRunWorksheet(const std::string& program, const std::string& ownFolder,
                               int error) {
    const std::string beside = ownFolder + "kurvix-worksheet";
    const std::string where =
        error == ENOENT && beside != program && !ownFolder.empty()
            ? "the worksheet program, neither " + beside + " nor " + program + ","
            : program;
    return "cannot run " + where + " for the worksheet: " + std::strerror(error);
}

void ComplainOfWorksheet(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "kurvix-render: %s\n", message.c_str());
}

}  // namespace kurvix
