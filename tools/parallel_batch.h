#pragma once
// The ordering machine of a batch: the lines read and parsed by one thread, drawn by up to
// `jobs` at once, and finished by the calling thread in line order, so that what is printed and
// written, and in which order, is what one thread would have given.

#include <cfenv>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/batch_scene.h"

namespace kurvix {

// Every thread that draws works in the floating-point environment of the thread that started
// the batch (rounding to nearest, the x87 precision): a new thread is not given it everywhere.
class FloatingPointEnvironment {
  public:
    FloatingPointEnvironment() { std::fegetenv(&env_); }
    void Apply() const { std::fesetenv(&env_); }

  private:
    std::fenv_t env_;
};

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

    ~ParallelBatch();

    // False when not even the reading thread could be started.
    bool Start();

    // Why reading the batch stopped before its end, an errno value, once Run has returned.
    int ReadFailure() const { return readFailure_; }
    // Whether a framed batch's end-of-batch line was read, once Run has returned.
    bool Ended() const { return ended_; }

    // Prints and writes every scene in line order, drawing some of them too; the worst status.
    int Run();

  private:
    struct Entry {
        std::unique_ptr<Scene> scene;
        bool started = false;
        bool done = false;
        bool alone = false;    // drawn again with no other scene beside it
        bool written = false;  // its files were written by the thread that drew it
    };

    void ReadAll();

    void DrawAll();

    // The first scene not yet started, when the memory it takes is free; scenes start in line
    // order.
    Entry* NextToDraw();

    // Whether a line before `entry`, not yet written, may write a file of one of its names, or
    // is to be written before any line after it.
    bool WaitsForEarlier(const Entry& entry) const;

    // Whether the scene ran out of memory, which the others drawn beside it may have taken.
    static bool RanOutOfMemory(const Scene& scene);

    void DrawLocked(Entry& entry, std::unique_lock<std::mutex>& lock);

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

}  // namespace kurvix
