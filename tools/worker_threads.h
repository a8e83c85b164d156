#pragma once
// What a batch asks of the system before it starts its drawing threads: that signals stay with
// the thread that prints, and that another thread leaves room for the scenes. One file a system:
// worker_threads_posix.cpp and worker_threads_windows.cpp.

#include <cstdint>
#include <functional>

namespace kurvix {

// Runs `start`, which starts threads, with every signal blocked in this thread, and takes
// signals again afterwards: the threads it starts inherit the block, so signals go to the thread
// that prints, the one that started the batch, and the handler waits while another names a
// temporary file. `start` catches what it throws.
void StartThreadsWithoutSignals(const std::function<void()>& start);

// Whether another thread leaves the process the memory that one thread drawing a scene of
// `cost` needs, under a limit on its address space (ulimit -v): a thread's stack counts there
// for as long as it runs, and one that took what a scene needs would change what the batch
// writes.
bool RoomForAThread(std::int64_t cost);

}  // namespace kurvix
