#include "tools/parallel_batch.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

#include "scene/png_budget.h"
#include "tools/scene_line.h"
#include "tools/worker_threads.h"

namespace kurvix {
namespace {

// The memory the scenes drawn at once may take together, unless one alone takes more: as much as
// the largest single scene, so that side by side they need no more than one at a time did.
constexpr std::int64_t kDrawingBudget = kMaxPngRunBytes;

}  // namespace

ParallelBatch::~ParallelBatch() {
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

bool ParallelBatch::Start() {
    if (!RoomForAThread(0)) return false;
    // The drawing threads are started as lines come, up to `jobs` of them, by this one.
    StartThreadsWithoutSignals([this] {
        try {
            reader_ = std::thread([this] { ReadAll(); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
    });
    return reader_.joinable();
}

int ParallelBatch::Run() {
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

void ParallelBatch::ReadAll() {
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
        for (Read read; (read = ReadLine(in_, line, finish_.worksheets.framed, waitForMemory)) !=
                        Read::kEnd;) {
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
                    scene = std::make_unique<Scene>(Parse(read, line, number, finish_.worksheets));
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
                forSpace_.wait(lock, [&] { return stopping_ || scenes_.size() <= window_ / 2; });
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

void ParallelBatch::DrawAll() {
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

ParallelBatch::Entry* ParallelBatch::NextToDraw() {
    if (drawingAlone_) return nullptr;
    for (Entry& entry : scenes_) {
        if (entry.started) continue;
        if (entry.alone) return drawingNow_ == 0 ? &entry : nullptr;
        return inUse_ == 0 || inUse_ + entry.scene->cost <= kDrawingBudget ? &entry : nullptr;
    }
    return nullptr;
}

bool ParallelBatch::WaitsForEarlier(const Entry& entry) const {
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

bool ParallelBatch::RanOutOfMemory(const Scene& scene) {
    if (scene.outOfMemory) return true;
    for (const DrawnScene::Picture& picture : scene.drawn.pictures)
        if (picture.failure == ENOMEM) return true;
    return false;
}

void ParallelBatch::DrawLocked(Entry& entry, std::unique_lock<std::mutex>& lock) {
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

}  // namespace kurvix
