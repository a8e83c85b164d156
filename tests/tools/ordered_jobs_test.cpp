// Work made on several threads and taken in order.

#include "tools/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kurvix {
namespace {

// Checks that RunOrderedJobs makes each item once and hands the items over by rising index,
// whatever the number of jobs. The tests also cover how far making may run ahead of taking, when a
// failure surfaces, and which rounding mode the items are made in.
TEST(OrderedJobs, EachItemIsMadeOnceAndTakenInOrder) {
    for (const int jobs : {0, 1, 2, 4, 16}) {
        constexpr std::size_t kItems = 200;
        std::vector<int> made(kItems, 0);
        std::vector<std::size_t> order;
        std::atomic<int> ahead{0}, most{0};
        RunOrderedJobs(
            kItems, jobs,
            [&](std::size_t i) {
                // Uneven work, so that later items are often done first.
                if (i % 7 == 0) std::this_thread::yield();
                ++made[i];
                const int now = ++ahead;
                // A failed exchange reloads seen, so the loop ends once most is at least now.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
            },
            [&](std::size_t i) {
                --ahead;
                EXPECT_EQ(made[i], 1) << i;
                order.push_back(i);
            });
        ASSERT_EQ(order.size(), kItems) << jobs;
        for (std::size_t i = 0; i < kItems; ++i) EXPECT_EQ(order[i], i) << jobs;
        // What is made waits in memory for its turn: only a few items ahead of it.
        const int threads = jobs > 0 ? jobs : DefaultJobs();
        // With 4 jobs, at most 10 items may be made but not yet taken.
        EXPECT_LE(most, 2 * threads + 2) << jobs;
    }
}

TEST(OrderedJobs, AFailureIsThrownInItsTurn) {
    std::vector<std::size_t> taken;
    EXPECT_THROW(RunOrderedJobs(
                     50, 4,
                     [](std::size_t i) {
                         if (i == 20) throw std::runtime_error("item 20");
                     },
                     [&](std::size_t i) { taken.push_back(i); }),
                 std::runtime_error);
    // Items 0 to 19 make 20; the assertion also keeps back() off an empty vector.
    ASSERT_EQ(taken.size(), 20u) << "every item before it taken, none after";
    EXPECT_EQ(taken.back(), 19u);
}

TEST(OrderedJobs, ItemsAreMadeInTheCallersRoundingMode) {
    const int saved = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    // The -1 stays where an item was not made.
    std::vector<int> modes(8, -1);
    RunOrderedJobs(
        modes.size(), 4, [&](std::size_t i) { modes[i] = std::fegetround(); }, [](std::size_t) {});
    // Restored before the checks, so that later tests in this process round as before.
    std::fesetround(saved);
    for (const int mode : modes) EXPECT_EQ(mode, FE_UPWARD);
}

}  // namespace
}  // namespace kurvix
