/*
 * Takes one batch line through its stages: ReadLine gets it from the input, Parse turns it into a
 * Scene, Draw fills that Scene, WriteAhead may write its pictures early, and Finisher prints and
 * writes what is left in line order. The Scene carries all results between the stages, so drawing
 * prints nothing itself but stores lines and failures for the line's turn. A scene without options
 * is a bad line, unless it is marked out of memory. Running out of memory is caught at each stage
 * after reading and becomes a failure of that line alone.
 */
#include "tools/batch_scene.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string_view>

#include "scene/png_budget.h"
#include "tools/file_identity.h"
#include "tools/output_file.h"
#include "tools/quoted_name.h"
#include "tools/scene_line.h"

namespace kurvix {
namespace {

// How far beyond kMaxBatchLine a line is read for its end; one that has none by then (such as
// all of /dev/zero) ends the batch.
constexpr std::size_t kMaxSkippedLine = 15 * kMaxBatchLine;

}  // namespace

Read ReadLine(std::FILE* in, std::string& line, bool framed,
              const std::function<bool()>& waitForMemory) {
    line.clear();
    // `any` tells a last line that lacks its newline, which still counts, from the plain end of
    // the input.
    bool any = false, tooLong = false, outOfMemory = false;
    std::size_t skipped = 0;
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n') {
        any = true;
        // The rest of the line is still consumed, so that the next call starts on a new line and
        // the line numbers stay right.
        if (outOfMemory) continue;
        if (line.size() < kMaxBatchLine) {
            // Appending leaves the string unchanged when it throws, so the same character can be
            // tried again once memory has been freed.
            for (;;) {
                try {
                    line += char(c);
                    break;
                } catch (const std::bad_alloc&) {
                    if (waitForMemory && waitForMemory()) continue;
                    outOfMemory = true;
                    // Assigning a new string gives the buffer back, where clear() would usually
                    // keep its capacity.
                    line = std::string();
                    break;
                }
            }
        } else if (++skipped > kMaxSkippedLine) {
            // With 1 MiB kept and 15 MiB skipped, this is reached at the first character beyond 16
            // MiB. The stream is left in the middle of the line, so the caller must not read on.
            line = std::string();
            return Read::kEndless;
        } else {
            tooLong = true;
        }
    }
    // Nothing of a line that reading failed in is taken for a scene.
    if (c == EOF && (!any || std::ferror(in))) return Read::kEnd;
    // Undoes the framing: a lone NUL ends the batch, while two of them stand for a line of one
    // NUL. The end mark needs its newline, so a NUL at which the input broke off is not taken for
    // it.
    if (framed && !line.empty() && line[0] == '\0') {
        if (line.size() == 1 && c == '\n') return Read::kEndOfBatch;
        line.erase(0, 1);
    }
    if (outOfMemory) return Read::kOutOfMemory;
    if (tooLong) line = std::string();
    return tooLong ? Read::kTooLong : Read::kLine;
}

namespace {

// Written by length, not as C strings, so a NUL byte inside a line does not cut it short.
void PrintLine(std::FILE* to, const std::string& prefix, std::string_view text) {
    std::fwrite(prefix.data(), 1, prefix.size(), to);
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
}

// The names of the files the scene writes, and whether it may be written before its turn: not
// when it writes to a descriptor, whose writes keep their order with the lines printed.
void NameFiles(Scene& scene, const WorksheetLines& worksheets) {
    // With `meet` set, pictures wait for their turn, because Finisher has to call it before each
    // picture is written.
    scene.ahead = scene.options && !scene.outOfMemory && !scene.inOrder && !worksheets.meet;
    if (scene.inOrder) return;
    for (const auto& path : {scene.options->pngPath, scene.options->svgPath}) {
        if (!path) continue;
        std::string name;
        // The name is added even when it could not be found, but the scene then loses `ahead` and
        // is written in its turn.
        if (OutputFile::DescriptorOf(*path) || !EntryName(*path, name)) scene.ahead = false;
        scene.names.push_back(std::move(name));
    }
}

}  // namespace

void ReportLine(std::FILE* out, std::FILE* err, long number, const std::string& message) {
    // Keeps the order of the two streams when both go to one terminal or file.
    std::fflush(out);
    PrintLine(err, "kurvix-render: line " + std::to_string(number) + ": ", OneLine(message));
}

// Leaves one of three results: options for a scene to run, an error for a bad line, or
// `outOfMemory`. Only a line read whole is split into words; for the other kinds the error set
// here stands.
Scene Parse(Read read, const std::string& line, long number, const WorksheetLines& worksheets) {
    Scene scene;
    scene.number = number;
    try {
        scene.prefix = std::to_string(number) + ": ";
        if (read == Read::kOutOfMemory) {
            scene.outOfMemory = true;
            return scene;
        }
        const auto words = read == Read::kLine ? SplitSceneLine(line, scene.error) : std::nullopt;
        if (read == Read::kTooLong) scene.error = "longer than 1 MiB, the most a batch line may be";
        if (read == Read::kEndless)
            scene.error =
                "longer than 1 MiB, the most a batch line may be, and no end of it in 16 MiB: the "
                "rest of the batch is not read";
        if (words) scene.options = ParseRenderOptions(*words, scene.error, /*inBatch=*/true);
        // A worksheet line with neither `render` nor `handOver` available stays an ordinary scene
        // and goes through Draw.
        if (scene.options && scene.options->style == RenderStyle::Worksheet &&
            (worksheets.render || worksheets.handOver)) {
            scene.inOrder = true;
            scene.handOver = !worksheets.render;
            scene.prepare = !scene.handOver && worksheets.prepare;
            if (scene.handOver) scene.text = line;
        } else if (scene.options && scene.options->pngPath) {
            scene.cost = PngRunBytes(scene.options->width, scene.options->height);
        }
        if (scene.options) NameFiles(scene, worksheets);
    } catch (const std::bad_alloc&) {
        // Drops options that may be half processed, so Draw skips the scene and Finisher reports
        // it as out of memory.
        scene.options.reset();
        scene.outOfMemory = true;
    }
    return scene;
}

// Changes nothing but the scene and prints nothing, which lets any thread run it before the line's
// turn.
void Draw(Scene& scene, const WorksheetLines& worksheets) {
    if (!scene.options || scene.outOfMemory) return;
    if (scene.prepare) {
        try {
            scene.prepared = worksheets.prepare(*scene.options);
        } catch (const std::bad_alloc&) {
            scene.prepared.reset();  // done in its turn instead
        }
        return;
    }
    if (scene.inOrder) return;
    try {
        scene.drawn = DrawScene(*scene.options, [&](std::string_view text) {
            ((scene.lines += scene.prefix) += text) += '\n';
        });
    } catch (const std::bad_alloc&) {
        // Frees the pictures drawn so far. The lines already collected stay and are printed ahead
        // of the out-of-memory report.
        scene.drawn = {};
        scene.outOfMemory = true;
    }
}

// Needs a drawn scene with options, and a caller that has made sure no earlier line may still
// write the same files. When it returns false nothing has been written and the drawing is kept for
// Finisher.
bool WriteAhead(Scene& scene) {
    // Looks at all pictures before writing the first, so a scene is never written half ahead and
    // half in its turn.
    for (const DrawnScene::Picture& picture : scene.drawn.pictures)
        if (OutputFile::WrittenInPlace(picture.path)) return false;
    try {
        scene.error = RepeatedOutput(*scene.options);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!scene.error.empty()) {
        // Without options, Finisher treats the scene as a bad line and reports the error kept
        // here.
        scene.options.reset();
    } else {
        try {
            scene.writeStatus = WriteScene(scene.drawn, [&](const std::string& message) {
                scene.failures.push_back(message);
            });
        } catch (const std::bad_alloc&) {
            scene.writeOutOfMemory = true;
        }
    }
    // The pictures are not needed again, and their memory is released now instead of being held
    // until the line's turn.
    scene.drawn = {};
    scene.writtenAhead = true;
    return true;
}

int Finisher::operator()(Scene& scene) {
    const auto report = [&](const std::string& message) {
        ReportLine(out, err, scene.number, message);
    };
    try {
        // WriteAhead has already made this check for the scenes it took; the others get it now,
        // when the files of earlier lines are in place.
        if (scene.options && !scene.outOfMemory && !scene.writtenAhead &&
            !(scene.error = RepeatedOutput(*scene.options)).empty())
            scene.options.reset();
        if (!scene.options && !scene.outOfMemory) {
            report(scene.error);
            return kRenderBadUsage;
        }
        if (scene.inOrder) return RunInOrder(scene);
        // With the picture on standard output, the scene's lines go to standard error.
        if (scene.options) {
            std::FILE* const lines = PictureToStandardOutput(*scene.options) ? err : out;
            std::fwrite(scene.lines.data(), 1, scene.lines.size(), lines);
        }
        if (scene.writtenAhead) {
            for (const std::string& failure : scene.failures) report(failure);
            // If memory ran out while writing, the kept failures are reported first and control
            // falls through to the report at the end.
            if (!scene.writeOutOfMemory) return scene.writeStatus;
        } else if (!scene.outOfMemory) {
            // `meet` runs for each picture before any of them is written, so an older file
            // spanning lines cannot replace a newer picture later. The worse of both statuses is
            // returned.
            int met = kRenderOk;
            if (worksheets.meet)
                for (const DrawnScene::Picture& picture : scene.drawn.pictures)
                    met = std::max(
                        met, worksheets.meet(picture.path, [&](long number, const std::string& m) {
                            ReportLine(out, err, number, m);
                        }));
            return std::max(met, WriteScene(scene.drawn, report));
        }
    } catch (const std::bad_alloc&) {
    }
    // Reached by a scene that ran out of memory while being read, parsed, drawn or written, and by
    // an allocation that failed just above.
    report("out of memory");
    return kRenderWriteFailed;
}

int Finisher::RunInOrder(Scene& scene) {
    if (scene.handOver) {
        // The other program writes on its own, so what is still buffered here has to go out first
        // to keep its place.
        std::fflush(out);
        std::fflush(err);
        const int handed = worksheets.handOver(scene.number, scene.text, in);
        // A negative result means the run did not happen: this line fails and the batch goes on
        // here. Otherwise the flag tells the caller to stop reading, as the rest of the input has
        // been used.
        handedOver = handed >= 0;
        return handedOver ? handed : kRenderWriteFailed;
    }
    std::FILE* const lines = PictureToStandardOutput(*scene.options) ? err : out;
    // The scene keeps ownership of the prepared work; the pointer is null when nothing was
    // prepared or memory ran out doing so.
    return worksheets.render(
        scene.number, *scene.options, scene.prepared.get(),
        [&](std::string_view text) { PrintLine(lines, scene.prefix, text); },
        [&](long number, const std::string& message) { ReportLine(out, err, number, message); });
}

}  // namespace kurvix
