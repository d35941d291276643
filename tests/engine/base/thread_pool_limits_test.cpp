#include "engine/base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace qel::test {
namespace {

TEST(PoolLimitsThreads, TheMaximumDecidesHowManyJobsRunAtOnce) {
    const ThreadPool::Limits usual = ThreadPool::GetMax();
    const int many = usual.Workers + 3;
    std::latch together(many), met(many), finished(100);
    for (int i = 0; i < many; ++i) {
        ThreadPool::Run([&] {
            together.arrive_and_wait();
            met.count_down();
        });
    }
    ThreadPool::SetMax({many, 1});
    met.wait();

    // The threads are there now, and still only one may work.
    ThreadPool::SetMax({1, 1});
    std::atomic<int> running = 0;
    for (int i = 0; i < 100; ++i) {
        ThreadPool::Run([&] {
            EXPECT_EQ(++running, 1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            --running;
            finished.count_down();
        });
    }
    finished.wait();
    ThreadPool::Drain();
    ThreadPool::SetMax(usual);
}

}  // namespace
}  // namespace qel::test
