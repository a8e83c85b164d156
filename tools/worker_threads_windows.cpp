// The Windows form: no signals to keep to one thread, and no limit on the address space that a
// thread's stack could reach.
#include "tools/worker_threads.h"

namespace kurvix {

void StartThreadsWithoutSignals(const std::function<void()>& start) {
    start();
}

bool RoomForAThread(std::int64_t) {
    return true;
}

}  // namespace kurvix
