/*
 * Makes numbered items on a pool of threads and hands them over in order on the calling thread.
 * Workers claim the next number under one mutex, make the item with the mutex released and mark it
 * done. The calling thread waits for each number in turn and takes it, which moves on the window
 * that limits how far the workers run ahead. An exception leaves only after the pool is stopped
 * and joined.
 */
#include "tools/ordered_jobs.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#endif

#include <algorithm>
#include <cfenv>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kurvix {

int DefaultJobs() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void RunOrderedJobs(std::size_t count, int jobs, const std::function<void(std::size_t)>& make,
                    const std::function<void(std::size_t)>& take) {
    if (jobs <= 0) jobs = DefaultJobs();
    // Far more threads than processors only take memory.
    jobs = std::min(jobs, std::max(256, 4 * DefaultJobs()));
    // 1000 jobs on 8 processors are cut to max(256, 32) = 256 above, and 10 items then need only
    // 10 threads.
    const std::size_t threads = std::min<std::size_t>(std::size_t(jobs), count);
    // Made ahead of the one taken next, at most: the results wait in memory.
    const std::size_t window = threads * 2 + 2;

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;   // the next item to make
    std::size_t taken = 0;  // items taken so far
    std::vector<char> done(count, 0);
    std::vector<std::exception_ptr> failed(count);
    bool stopping = false;

    std::fenv_t environment;
    std::fegetenv(&environment);
    const auto work = [&] {
        std::fesetenv(&environment);
        std::unique_lock lock(mutex);
        for (;;) {
            // With 4 threads the window is 10: items 0 to 9 may be started while nothing is taken,
            // and item 10 waits until item 0 is.
            changed.wait(lock, [&] { return stopping || next == count || next < taken + window; });
            if (stopping || next == count) return;
            const std::size_t item = next++;
            lock.unlock();
            std::exception_ptr failure;
            try {
                make(item);
            } catch (...) {
                failure = std::current_exception();  // thrown again where it is taken
            }
            lock.lock();
            failed[item] = failure;
            done[item] = 1;
            // Workers and the calling thread wait on the same condition variable, so notify_one
            // could wake the wrong one.
            changed.notify_all();
        }
    };

    std::vector<std::thread> pool;
    if (threads > 1) {
#if !defined(_WIN32)
        // Signals stay with the calling thread, which writes the files.
        sigset_t all, saved;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &saved);
#endif
        try {
            // A pool started only in part still does all the work; an empty one leaves it to the
            // loop below.
            for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work);
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
#if !defined(_WIN32)
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
#endif
    }
    const auto stop = [&] {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        for (std::thread& thread : pool) thread.join();
    };
    try {
        for (std::size_t item = 0; item < count; ++item) {
            if (pool.empty()) {
                make(item);
            } else {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return done[item] != 0; });
                if (failed[item]) std::rethrow_exception(failed[item]);
            }
            take(item);
            std::lock_guard lock(mutex);
            taken = item + 1;
            changed.notify_all();
        }
    } catch (...) {
        // The threads use this function's locals, and destroying a joinable thread ends the
        // program, so they are joined before the exception leaves.
        stop();
        throw;
    }
    stop();
}

}  // namespace kurvix
