#pragma once
// Work on several threads, taken in order: what the items of a sheet or a batch draw is made
// side by side, and written, printed and reported one after the other, as one thread would.

#include <cstddef>
#include <functional>

namespace kurvix {

// Processors to draw on when none are asked for.
int DefaultJobs();

// Calls `make(i)` for every i below `count` on up to `jobs` threads (0: DefaultJobs()), and
// `take(i)` on the calling thread in the order of i, each as soon as make(i) has returned;
// make(i) keeps its result where take(i) finds it. At most a few items more than `jobs` are made
// and not yet taken. Each thread makes its items in the floating-point environment of the
// calling thread and takes no signal. With one job, or when no thread can be started, the
// calling thread makes each item just before it takes it.
void RunOrderedJobs(std::size_t count, int jobs, const std::function<void(std::size_t)>& make,
                    const std::function<void(std::size_t)>& take);

}  // namespace kurvix
