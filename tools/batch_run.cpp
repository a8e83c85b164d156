#include "tools/batch_run.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "scene/render_options.h"
#include "tools/output_file.h"
#include "tools/quoted_name.h"
#include "tools/render_run.h"
#include "tools/scene_line.h"

namespace kurvix {
namespace {

enum class Read { kLine, kTooLong, kEndless, kOutOfMemory, kEnd, kEndOfBatch };

// How far beyond kMaxBatchLine a line is read for its end; one that has none by then (such as
// all of /dev/zero) ends the batch.
constexpr std::size_t kMaxSkippedLine = 15 * kMaxBatchLine;

// One line of the input, without its newline. A line beyond kMaxBatchLine is read to its end
// but not kept, up to kMaxSkippedLine more. A `framed` batch's lines come escaped, and one ends
// it.
// Memory for the line that other threads hold is waited for with `waitForMemory`, which is
// false when there is nothing to wait for; then the line is read to its end, not kept.
Read ReadLine(std::FILE* in, std::string& line, bool framed,
              const std::function<bool()>& waitForMemory = {}) {
    line.clear();
    bool any = false, tooLong = false, outOfMemory = false;
    std::size_t skipped = 0;
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n') {
        any = true;
        if (outOfMemory) continue;
        if (line.size() < kMaxBatchLine) {
            for (;;) {
                try {
                    line += char(c);
                    break;
                } catch (const std::bad_alloc&) {
                    if (waitForMemory && waitForMemory()) continue;
                    outOfMemory = true;
                    line = std::string();
                    break;
                }
            }
        } else if (++skipped > kMaxSkippedLine) {
            line = std::string();
            return Read::kEndless;
        } else {
            tooLong = true;
        }
    }
    // Nothing of a line that reading failed in is taken for a scene.
    if (c == EOF && (!any || std::ferror(in))) return Read::kEnd;
    if (framed && !line.empty() && line[0] == '\0') {
        if (line.size() == 1 && c == '\n') return Read::kEndOfBatch;
        line.erase(0, 1);
    }
    if (outOfMemory) return Read::kOutOfMemory;
    if (tooLong) line = std::string();
    return tooLong ? Read::kTooLong : Read::kLine;
}

void PrintLine(std::FILE* to, const std::string& prefix, std::string_view text) {
    std::fwrite(prefix.data(), 1, prefix.size(), to);
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
}

// One scene line on its way through the batch: read and parsed in line order, drawn by any
// thread, then printed in line order. Its files are written either by the thread that drew it,
// once no line before it may still write a file of the same name, or in its turn; everything
// that looks at files (the same-file check, the writes) waits as long, so that it sees what the
// lines before it left.
struct Scene {
    long number = 0;
    std::string prefix;  // "3: "
    std::string error;   // why the line is not a scene
    std::optional<RenderOptions> options;
    std::int64_t cost = 0;  // memory it takes while it is drawn
    std::string lines;      // what it printed, each line with its prefix and newline
    DrawnScene drawn;
    bool outOfMemory = false;
    bool inOrder = false;   // a worksheet line, run by the writing thread in its turn
    bool handOver = false;  // one passed with the rest of the batch to the worksheet program
    // A worksheet line prepared by any thread before its turn, and what that did.
    bool prepare = false;
    std::unique_ptr<PreparedLine> prepared;
    std::string text;  // the line, for that program
    // The names its files go under, which no two lines' files share unless these do; none
    // when it writes nothing. Without `ahead` the scene is written in its turn and no file of
    // a later line before it.
    std::vector<std::string> names;
    bool ahead = false;
    // Whether the thread that drew it wrote its pictures, and what that gave, to be reported in
    // its turn.
    bool writtenAhead = false;
    int writeStatus = kRenderOk;
    std::vector<std::string> failures;
    bool writeOutOfMemory = false;
};

// The name a file system may take for `path`'s directory entry, whatever folder the path goes
// through (./x, a linked folder, sub/..): its last part, with ASCII letters in one case and the
// trailing dots and spaces dropped, for file systems blind to them. False where two spellings
// of one entry could still differ: other bytes (which a file system may fold or normalise), a
// '~' (a short name), or on Windows at all (backslashes, streams, short names).
bool EntryName(const std::string& path, std::string& name) {
#if defined(_WIN32)
    (void)path;
    (void)name;
    return false;
#else
    name = path.substr(path.rfind('/') + 1);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '~') return false;
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return true;
#endif
}

// The names of the files the scene writes, and whether it may be written before its turn: not
// when it writes to a descriptor, whose writes keep their order with the lines printed.
void NameFiles(Scene& scene, const WorksheetLines& worksheets) {
    scene.ahead = scene.options && !scene.outOfMemory && !scene.inOrder && !worksheets.meet;
    if (scene.inOrder) return;
    for (const auto& path : {scene.options->pngPath, scene.options->svgPath}) {
        if (!path) continue;
        std::string name;
        if (OutputFile::DescriptorOf(*path) || !EntryName(*path, name)) scene.ahead = false;
        scene.names.push_back(std::move(name));
    }
}

// A bad line or a failed write, with the number of its line.
void ReportLine(std::FILE* out, std::FILE* err, long number, const std::string& message) {
    // Keeps the order of the two streams when both go to one terminal or file.
    std::fflush(out);
    PrintLine(err, "kurvix-render: line " + std::to_string(number) + ": ", OneLine(message));
}

// The memory the scenes drawn at once may take together, unless one alone takes more: as much as
// the largest single scene, so that side by side they need no more than one at a time did.
constexpr std::int64_t kDrawingBudget = kMaxPngRunBytes;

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
        scene.options.reset();
        scene.outOfMemory = true;
    }
    return scene;
}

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
        scene.drawn = {};
        scene.outOfMemory = true;
    }
}

// Writes the scene's pictures, keeping what is to be reported in its turn; false when they are
// left to that turn: a device, a pipe or anything else written in place keeps its order with
// the lines printed.
bool WriteAhead(Scene& scene) {
    for (const DrawnScene::Picture& picture : scene.drawn.pictures)
        if (OutputFile::WrittenInPlace(picture.path)) return false;
    try {
        scene.error = RepeatedOutput(*scene.options);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!scene.error.empty()) {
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
    scene.drawn = {};
    scene.writtenAhead = true;
    return true;
}

// What the batch needs to finish its scenes in line order.
struct Finisher {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
    const WorksheetLines& worksheets;
    bool handedOver = false;  // the rest of the batch went to the worksheet program
    bool ended = false;       // a framed batch's end-of-batch line was read

    // Prints the scene's lines and reports, writes its pictures (runs a worksheet line); the
    // scene's exit status.
    int operator()(Scene& scene) {
        const auto report = [&](const std::string& message) {
            ReportLine(out, err, scene.number, message);
        };
        try {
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
                if (!scene.writeOutOfMemory) return scene.writeStatus;
            } else if (!scene.outOfMemory) {
                int met = kRenderOk;
                if (worksheets.meet)
                    for (const DrawnScene::Picture& picture : scene.drawn.pictures)
                        met = std::max(met, worksheets.meet(picture.path,
                                                            [&](long number, const std::string& m) {
                                                                ReportLine(out, err, number, m);
                                                            }));
                return std::max(met, WriteScene(scene.drawn, report));
            }
        } catch (const std::bad_alloc&) {
        }
        report("out of memory");
        return kRenderWriteFailed;
    }

    int RunInOrder(Scene& scene) {
        if (scene.handOver) {
            std::fflush(out);
            std::fflush(err);
            const int handed = worksheets.handOver(scene.number, scene.text, in);
            handedOver = handed >= 0;
            return handedOver ? handed : kRenderWriteFailed;
        }
        std::FILE* const lines = PictureToStandardOutput(*scene.options) ? err : out;
        return worksheets.render(
            scene.number, *scene.options, scene.prepared.get(),
            [&](std::string_view text) { PrintLine(lines, scene.prefix, text); },
            [&](long number, const std::string& message) {
                ReportLine(out, err, number, message);
            });
    }
};

// Every thread that draws works in the floating-point environment of the thread that started
// the batch (rounding to nearest, the x87 precision): a new thread is not given it everywhere.
class FloatingPointEnvironment {
  public:
    FloatingPointEnvironment() { std::fegetenv(&env_); }
    void Apply() const { std::fesetenv(&env_); }

  private:
    std::fenv_t env_;
};

// Signals go to the thread that prints, the one that started the batch; the other threads take
// none, and the handler waits while one of them names a temporary file.
class SignalsToThisThreadOnly {
  public:
    // Blocks every signal in this thread, for the threads it starts to inherit.
    SignalsToThisThreadOnly() {
#if !defined(_WIN32)
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &saved_);
#endif
    }
    // Takes signals again in this thread, once the others are started.
    void Restore() {
#if !defined(_WIN32)
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
#endif
    }

  private:
#if !defined(_WIN32)
    sigset_t saved_;
#endif
};

// Whether another thread leaves the process the memory that one thread drawing a scene of
// `cost` needs, under a limit on its address space (ulimit -v): a thread's stack counts there
// for as long as it runs, and one that took what a scene needs would change what the batch
// writes.
bool RoomForAThread(std::int64_t cost) {
#if defined(__linux__)
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return true;
    long long pages = 0;
    std::FILE* const statm = std::fopen("/proc/self/statm", "r");
    const bool known = statm && std::fscanf(statm, "%lld", &pages) == 1;
    if (statm) std::fclose(statm);
    if (!known) return false;
    rlimit stack{};
    std::int64_t stackBytes = std::int64_t{8} << 20;
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY)
        stackBytes = std::int64_t(stack.rlim_cur);
    // What a scene takes besides its picture: its program state and the lines it prints.
    constexpr std::int64_t kSceneBesides = std::int64_t{32} << 20;
    const std::int64_t used = pages * std::int64_t(sysconf(_SC_PAGESIZE));
    return used + stackBytes + cost + kSceneBesides <= std::int64_t(space.rlim_cur);
#else
    (void)cost;
    return true;
#endif
}

// The batch on `jobs` threads and one that reads and parses the lines: the calling thread prints
// the scenes in line order and, while the next one is not ready, draws like the `jobs` - 1
// others. Each scene's files are written by the thread that drew it as soon as no line before it
// may still write a file of the same name, else by the calling thread in its turn.
class ParallelBatch {
  public:
    ParallelBatch(Finisher& finish, long firstLine, int jobs)
        : in_(finish.in),
          finish_(finish),
          firstLine_(firstLine),
          jobs_(jobs),
          window_(std::size_t(jobs) * 4 + 4) {}

    ~ParallelBatch() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        forDrawing_.notify_all();
        forSpace_.notify_all();
        if (reader_.joinable()) reader_.join();
        // Only the reading thread starts drawing threads.
        for (std::thread& thread : drawing_) thread.join();
    }

    // False when not even the reading thread could be started.
    bool Start() {
        if (!RoomForAThread(0)) return false;
        SignalsToThisThreadOnly blocked;
        try {
            reader_ = std::thread([this] { ReadAll(); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        // The drawing threads are started as lines come, up to `jobs` of them.
        blocked.Restore();
        return reader_.joinable();
    }

    // Why reading the batch stopped before its end, an errno value, once Run has returned.
    int ReadFailure() const { return readFailure_; }
    // Whether a framed batch's end-of-batch line was read, once Run has returned.
    bool Ended() const { return ended_; }

    // Prints and writes every scene in line order, drawing some of them too; the worst status.
    int Run() {
        int status = kRenderOk;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!scenes_.empty() && scenes_.front().done) {
                // It stays in the window while it is written, for the lines after it to wait.
                Scene& scene = *scenes_.front().scene;
                lock.unlock();
                status = std::max(status, finish_(scene));
                if (finish_.handedOver) return status;
                // Each scene's answer is out as soon as it and every line before it are, for a
                // program that sends one line and waits for it.
                std::fflush(finish_.out);
                std::fflush(finish_.err);
                const bool handOver = scene.handOver;
                lock.lock();
                scenes_.pop_front();
                if (scenes_.size() == window_ / 2 || scenes_.empty()) forSpace_.notify_all();
                // The reading thread waits for a worksheet line that could not be handed over.
                if (handOver) {
                    resumeReading_ = true;
                    forSpace_.notify_all();
                }
            } else if (Entry* const entry = NextToDraw()) {
                // While the next scene to print is not ready, this thread draws one too (all of
                // them when no drawing thread could be started).
                DrawLocked(*entry, lock);
            } else if (scenes_.empty() && readAll_) {
                return status;
            } else {
                forWriting_.wait(lock);
            }
        }
    }

  private:
    struct Entry {
        std::unique_ptr<Scene> scene;
        bool started = false;
        bool done = false;
        bool alone = false;    // drawn again with no other scene beside it
        bool written = false;  // its files were written by the thread that drew it
    };

    void ReadAll() {
        fpe_.Apply();
        std::string line;
        long number = firstLine_ - 1;
        int failure = 0;
        // Memory that the scenes read before hold is waited for, until every one of them is
        // written: what one thread could read, this one reads too. False when none is left.
        const auto waitForMemory = [this] {
            std::unique_lock lock(mutex_);
            if (scenes_.empty()) return false;
            forSpace_.wait(lock, [&] { return stopping_ || scenes_.empty(); });
            return !stopping_;
        };
        try {
            for (Read read; (read = ReadLine(in_, line, finish_.worksheets.framed,
                                             waitForMemory)) != Read::kEnd;) {
                if (read == Read::kEndOfBatch) {
                    std::lock_guard lock(mutex_);
                    ended_ = true;
                    break;
                }
                ++number;
                if (read == Read::kLine && IsBlankSceneLine(line)) continue;
                std::unique_ptr<Scene> scene;
                for (;;) {
                    try {
                        scene =
                            std::make_unique<Scene>(Parse(read, line, number, finish_.worksheets));
                        if (!scene->outOfMemory || read == Read::kOutOfMemory) break;
                    } catch (const std::bad_alloc&) {
                    }
                    if (!waitForMemory()) {
                        if (!scene) throw std::bad_alloc();
                        break;
                    }
                }
                const bool drawn =
                    scene->options && !scene->outOfMemory && (!scene->inOrder || scene->prepare);
                const bool handOver = scene->handOver;
                std::unique_lock lock(mutex_);
                // A full window is read into again once half of it is written, not at each scene.
                if (scenes_.size() >= window_)
                    forSpace_.wait(lock,
                                   [&] { return stopping_ || scenes_.size() <= window_ / 2; });
                if (stopping_) return;
                for (;;) {
                    try {
                        scenes_.push_back({std::move(scene), !drawn, !drawn});
                        break;
                    } catch (const std::bad_alloc&) {
                        lock.unlock();
                        if (!waitForMemory()) throw;
                        lock.lock();
                    }
                }
                // The rest of the batch may go with this line to the worksheet program: nothing
                // more is read until it is known whether it went.
                if (handOver) {
                    forWriting_.notify_one();
                    forSpace_.wait(lock, [&] { return stopping_ || resumeReading_; });
                    resumeReading_ = false;
                    if (stopping_) return;
                    continue;
                }
                // Another drawing thread when none is free, up to the number asked for, the
                // calling thread being one of them.
                if (drawn && idle_ == 0 && workers_ + 1 < jobs_) {
                    // A thread whose stack would take the memory a scene needs is not started.
                    bool started = RoomForAThread(scenes_.back().scene->cost);
                    try {
                        if (started) drawing_.emplace_back([this] { DrawAll(); });
                    } catch (const std::system_error&) {
                        started = false;
                    } catch (const std::bad_alloc&) {
                        started = false;
                    }
                    if (started)
                        ++workers_;
                    else
                        jobs_ = workers_ + 1;  // the threads there are do the work
                }
                if (read == Read::kEndless) ended_ = true;  // no more of the batch to come
                lock.unlock();
                if (drawn) forDrawing_.notify_one();
                forWriting_.notify_one();
                if (read == Read::kEndless) break;
            }
            if (std::ferror(in_)) failure = errno ? errno : EIO;
        } catch (const std::bad_alloc&) {
            failure = ENOMEM;
        }
        {
            std::lock_guard lock(mutex_);
            readAll_ = true;
            readFailure_ = failure;
        }
        forWriting_.notify_one();
        forDrawing_.notify_all();
    }

    void DrawAll() {
        fpe_.Apply();
        std::unique_lock lock(mutex_);
        for (;;) {
            if (Entry* const entry = NextToDraw()) {
                DrawLocked(*entry, lock);
            } else if (stopping_ || (readAll_ && scenes_.empty())) {
                return;
            } else {
                ++idle_;
                forDrawing_.wait(lock);
                --idle_;
            }
        }
    }

    // The first scene not yet started, when the memory it takes is free; scenes start in line
    // order.
    Entry* NextToDraw() {
        if (drawingAlone_) return nullptr;
        for (Entry& entry : scenes_) {
            if (entry.started) continue;
            if (entry.alone) return drawingNow_ == 0 ? &entry : nullptr;
            return inUse_ == 0 || inUse_ + entry.scene->cost <= kDrawingBudget ? &entry : nullptr;
        }
        return nullptr;
    }

    // Whether a line before `entry`, not yet written, may write a file of one of its names, or
    // is to be written before any line after it.
    bool WaitsForEarlier(const Entry& entry) const {
        for (const Entry& before : scenes_) {
            if (&before == &entry) return false;
            if (before.written) continue;
            const Scene& earlier = *before.scene;
            if (!earlier.ahead && (earlier.inOrder || !earlier.names.empty())) return true;
            for (const std::string& name : earlier.names)
                if (std::find(entry.scene->names.begin(), entry.scene->names.end(), name) !=
                    entry.scene->names.end())
                    return true;
        }
        return false;
    }

    // Whether the scene ran out of memory, which the others drawn beside it may have taken.
    static bool RanOutOfMemory(const Scene& scene) {
        if (scene.outOfMemory) return true;
        for (const DrawnScene::Picture& picture : scene.drawn.pictures)
            if (picture.failure == ENOMEM) return true;
        return false;
    }

    void DrawLocked(Entry& entry, std::unique_lock<std::mutex>& lock) {
        entry.started = true;
        inUse_ += entry.scene->cost;
        ++drawingNow_;
        drawingAlone_ = entry.alone;
        Scene& scene = *entry.scene;
        lock.unlock();
        Draw(scene, finish_.worksheets);
        // A scene that ran out of memory beside others is drawn again alone, as one thread
        // would have drawn it.
        const bool again = !entry.alone && RanOutOfMemory(scene);
        if (again) {
            scene.lines.clear();
            scene.drawn = {};
            scene.outOfMemory = false;
        }
        lock.lock();
        inUse_ -= scene.cost;
        --drawingNow_;
        drawingAlone_ = false;
        if (again) {
            entry.started = false;
            entry.alone = true;
            return;  // this thread, or the last one drawing, takes it up in its turn
        }
        // Its files now, unless a line before it may still write one of the same name.
        if (scene.ahead && !scene.outOfMemory && !WaitsForEarlier(entry)) {
            lock.unlock();
            const bool written = WriteAhead(scene);
            lock.lock();
            entry.written = written;
        }
        entry.done = true;
        const bool front = &scenes_.front() == &entry;
        // What waited for the memory may start now.
        const bool freed = scene.cost > 0 && NextToDraw();
        lock.unlock();
        if (front || freed) forWriting_.notify_one();
        if (freed) forDrawing_.notify_one();
        lock.lock();
    }

    std::FILE* const in_;
    Finisher& finish_;  // on the writing thread only
    const long firstLine_;
    int jobs_;
    const std::size_t window_;  // scenes read but not yet written, at most
    const FloatingPointEnvironment fpe_;

    std::mutex mutex_;
    std::condition_variable forWriting_;  // the writing thread waits here
    std::condition_variable forDrawing_;  // the drawing threads
    std::condition_variable forSpace_;    // the reading thread
    std::deque<Entry> scenes_;            // in line order, from the oldest not yet written
    std::int64_t inUse_ = 0;              // the cost of the scenes being drawn
    int workers_ = 0, idle_ = 0;
    int drawingNow_ = 0;         // scenes being drawn
    bool drawingAlone_ = false;  // one of them alone
    bool readAll_ = false, stopping_ = false, resumeReading_ = false, ended_ = false;
    int readFailure_ = 0;  // an errno value
    std::thread reader_;
    std::vector<std::thread> drawing_;
};

int RunSerially(Finisher& finish, long firstLine, int& readFailure) {
    int status = kRenderOk;
    std::string line;
    long number = firstLine - 1;
    for (Read read; (read = ReadLine(finish.in, line, finish.worksheets.framed)) != Read::kEnd;) {
        if (read == Read::kEndOfBatch) {
            finish.ended = true;
            break;
        }
        ++number;
        if (read == Read::kLine && IsBlankSceneLine(line)) continue;
        Scene scene = Parse(read, line, number, finish.worksheets);
        Draw(scene, finish.worksheets);
        status = std::max(status, finish(scene));
        if (finish.handedOver) return status;
        if (read == Read::kEndless) {
            finish.ended = true;  // no more of the batch to come
            break;
        }
        // Each scene's answer is out before the next line is read, for a program that sends
        // one line and waits for it.
        std::fflush(finish.out);
        std::fflush(finish.err);
    }
    if (std::ferror(finish.in)) readFailure = errno ? errno : EIO;
    return status;
}

}  // namespace

int DefaultBatchJobs() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, const WorksheetLines& worksheets,
             long firstLine, int jobs) {
    if (jobs <= 0) jobs = DefaultBatchJobs();
    // Far more threads than processors only take memory.
    jobs = std::min(jobs, std::max(256, 4 * DefaultBatchJobs()));
    Finisher finish{in, out, err, worksheets};
    // What follows the last line: the files that span lines written, what stopped the reading
    // reported. On a batch's threads it runs before they are joined, which are idle by then:
    // waking and joining a dozen threads took a sheet's drawing up to a millisecond and more.
    const auto conclude = [&](int status, int readFailure) {
        if (finish.handedOver) return status;
        if (worksheets.framed && !finish.ended) {
            // kurvix-render stopped before the end of the batch: the files that span lines are
            // left as they were rather than written with part of their pages.
            std::fflush(out);
            std::fputs(
                "kurvix-render: the batch was cut off before its end; its PDFs are not written\n",
                err);
            return std::max(status, kRenderWriteFailed);
        }
        if (worksheets.finish)
            status =
                std::max(status, worksheets.finish([&](long number, const std::string& message) {
                    ReportLine(out, err, number, message);
                }));
        if (readFailure) {
            std::fflush(out);
            std::fprintf(err, "kurvix-render: cannot read the batch: %s\n",
                         std::strerror(readFailure));
            status = std::max(status, kRenderBadUsage);
        }
        return status;
    };
    if (jobs > 1) {
        ParallelBatch batch(finish, firstLine, jobs);
        if (batch.Start()) {
            const int status = batch.Run();
            finish.ended = batch.Ended();
            return conclude(status, batch.ReadFailure());
        }
    }
    int readFailure = 0;
    const int status = RunSerially(finish, firstLine, readFailure);
    return conclude(status, readFailure);
}

}  // namespace kurvix
