#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "tools/worker_threads.h"

namespace kurvix {
void StartThreadsWithoutSignals(const std::function<void()>& start) {
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    start();
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

bool RoomForAThread(std::int64_t cost) {
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return true;
    // The address space in use, as Linux tells it; elsewhere a limit with no way to measure
    // against it is left to the threads already there.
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
}

}  // namespace kurvix
