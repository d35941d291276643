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

TEST(PoolLimitsThreads, TheMinimumOfWorkersIsKeptReady) {
    const ThreadPool::Limits usual = ThreadPool::GetMin();
    ThreadPool::Drain();
    EXPECT_EQ(ThreadPool::LiveWorkers(), 0);
    ThreadPool::SetMin({3, 1});
    EXPECT_EQ(ThreadPool::LiveWorkers(), 3);  // before any job asks for one

    // A drain ends them, and the next job finds them all started again, one of them for it.
    ThreadPool::Drain();
    std::latch done(1);
    ThreadPool::Run([&] { done.count_down(); });
    EXPECT_EQ(ThreadPool::LiveWorkers(), 3);
    done.wait();

    // Above the maximum, the maximum is all there is.
    ThreadPool::SetMin({ThreadPool::GetMax().Workers + 1, 1});
    EXPECT_EQ(ThreadPool::LiveWorkers(), 3);
    ThreadPool::Drain();
    ThreadPool::SetMin(usual);
}

}  // namespace
}  // namespace qel::test
