/*
 * Reads three Linux and glibc counters and brings each to bytes, giving 0 when a read fails.
 */
#include "tests/soak/memory_use.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

std::size_t CurrentRss() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // The kernel counts pages here: 100 pages of 4096 bytes are 409600.
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

std::size_t PeakRss() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return std::size_t(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped separately and missing from the first term.
    return info.uordblks + info.hblkhd;
#endif
}
