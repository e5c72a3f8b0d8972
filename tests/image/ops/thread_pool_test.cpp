#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "platform/processors.h"

namespace {

// Puts the default thread count back after each test.
class PoolTest : public ::testing::Test {
 protected:
  void TearDown() override { ThreadPool::SetThreadCount(0); }
};

// How often each band ran, and on which threads.
struct Record {
  std::vector<std::atomic<int>> Runs;
  std::mutex Mutex;
  std::set<std::thread::id> Threads;
  explicit Record(int32_t count) : Runs(size_t(count)) {}
  void Ran(int32_t i) {
    ++Runs[size_t(i)];
    std::lock_guard<std::mutex> lock(Mutex);
    Threads.insert(std::this_thread::get_id());
  }
  bool EachOnce() const {
    return std::all_of(Runs.begin(), Runs.end(), [](const std::atomic<int>& n) { return n.load() == 1; });
  }
};

TEST_F(PoolTest, EveryBandRunsOnceWhateverTheCounts) {
  for (int32_t threads : {1, 2, 8, 32}) {
    ThreadPool::SetThreadCount(threads);
    EXPECT_EQ(ThreadPool::ThreadCount(), threads);
    for (int32_t count : {0, 1, 3, 1000}) {  // none, one, fewer than the threads, many
      Record r(count);
      ThreadPool::Run(count, [&](int32_t i) { r.Ran(i); });
      EXPECT_TRUE(r.EachOnce()) << count << " bands on " << threads << " threads";
      if (count == 1 || (threads == 1 && count > 0)) {
        EXPECT_EQ(r.Threads, std::set<std::thread::id>{std::this_thread::get_id()})
            << "a single band, or a pool of one, runs on the caller's thread";
      }
    }
  }
  ThreadPool::SetThreadCount(0);
  EXPECT_GE(ThreadPool::ThreadCount(), 1);
}

TEST_F(PoolTest, WorkersShareALargeJob) {
  if (platform::UsableProcessorCount() < 2) GTEST_SKIP() << "one processor";
  ThreadPool::SetThreadCount(4);
  Record r(64);
  // Each band waits (a bounded while) for a second thread to turn up, so the caller
  // cannot take every band before the workers wake.
  ThreadPool::Run(64, [&](int32_t i) {
    r.Ran(i);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard<std::mutex> lock(r.Mutex);
        if (r.Threads.size() >= 2) break;
      }
      std::this_thread::yield();
    }
  });
  EXPECT_TRUE(r.EachOnce());
  EXPECT_GE(r.Threads.size(), 2u);
}

TEST_F(PoolTest, NestedJobsRunInlineWithoutDeadlock) {
  ThreadPool::SetThreadCount(4);
  std::atomic<int> inner{0};
  Record outer(16);
  ThreadPool::Run(16, [&](int32_t i) {
    outer.Ran(i);
    const std::thread::id self = std::this_thread::get_id();
    bool sameThread = true;
    ThreadPool::Run(8, [&](int32_t) {
      ++inner;
      sameThread = sameThread && std::this_thread::get_id() == self;
    });
    EXPECT_TRUE(sameThread) << "a nested job runs on the band's own thread";
  });
  EXPECT_TRUE(outer.EachOnce());
  EXPECT_EQ(inner.load(), 16 * 8);
}

TEST_F(PoolTest, TwoCallersAtOnceBothFinish) {
  ThreadPool::SetThreadCount(4);
  Record a(500), b(500);
  std::thread other([&] { ThreadPool::Run(500, [&](int32_t i) { b.Ran(i); }); });
  ThreadPool::Run(500, [&](int32_t i) { a.Ran(i); });
  other.join();
  EXPECT_TRUE(a.EachOnce());
  EXPECT_TRUE(b.EachOnce());
}

TEST_F(PoolTest, AThrowingBandReachesTheCallerAndThePoolGoesOn) {
  for (int32_t threads : {1, 4}) {
    ThreadPool::SetThreadCount(threads);
    std::atomic<int> ran{0};
    EXPECT_THROW(ThreadPool::Run(100,
                                 [&](int32_t i) {
                                   ++ran;
                                   if (i == 37) throw std::runtime_error("band 37");
                                 }),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 38);
    Record r(100);
    ThreadPool::Run(100, [&](int32_t i) { r.Ran(i); });
    EXPECT_TRUE(r.EachOnce()) << threads << " threads";
  }
}

// Many short jobs back to back, of changing band counts and bands of uneven length,
// from one caller and from several at once, with more threads than processors so
// that workers are often held up: a worker late out of one job must never take a band
// of the next, so every band of every job runs exactly once and none runs after its
// job returned. (A band taken twice can also leave the caller waiting for ever.)
TEST_F(PoolTest, ShortJobsBackToBackRunEachBandOnce) {
  constexpr int32_t kMostBands = 24;
  struct Job {
    std::atomic<int> Runs[kMostBands] = {};
    std::atomic<int> Strays{0};  // bands outside the job's count
  };
  auto callMany = [](int32_t jobs, uint32_t seed) {
    int32_t failures = 0;
    for (int32_t n = 0; n < jobs; ++n) {
      seed = seed * 1103515245u + 12345u;
      const int32_t count = 2 + int32_t((seed >> 16) % (kMostBands - 1));
      Job job;
      ThreadPool::Run(count, [&](int32_t i) {
        if (i < 0 || i >= count) ++job.Strays;
        else ++job.Runs[i];
        volatile int32_t sink = 0;
        for (int32_t k = 0; k < (i & 3) * 50; ++k) sink = sink + k;
      });
      bool once = job.Strays.load() == 0;
      for (int32_t i = 0; i < kMostBands; ++i) once = once && job.Runs[i].load() == (i < count ? 1 : 0);
      failures += once ? 0 : 1;
    }
    return failures;
  };
  for (int32_t threads : {2, 8, 32}) {
    ThreadPool::SetThreadCount(threads);
    EXPECT_EQ(callMany(20000, 1), 0) << "one caller, " << threads << " threads";
    std::atomic<int32_t> failures{0};
    std::vector<std::thread> callers;
    for (uint32_t c = 0; c < 3; ++c) callers.emplace_back([&, c] { failures += callMany(5000, 7 + c); });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(failures.load(), 0) << "three callers, " << threads << " threads";
  }
}

// The bands of rows are the same on one thread and on many, and cover each row once.
TEST_F(PoolTest, RowBandsAreFixed) {
  auto bandsOf = [](int32_t rows, int64_t bytesPerRow) {
    std::mutex m;
    std::vector<std::pair<int32_t, int32_t>> bands;
    ForEachRowBand(rows, bytesPerRow, [&](int32_t y0, int32_t y1) {
      std::lock_guard<std::mutex> lock(m);
      bands.push_back({y0, y1});
    });
    std::sort(bands.begin(), bands.end());
    return bands;
  };
  struct Shape { int32_t Rows; int64_t BytesPerRow; };
  for (const Shape s : {Shape{0, 100}, Shape{1, 12000}, Shape{3000, 12000}, Shape{7, int64_t(1) << 30},
                        Shape{100000, 0}}) {
    ThreadPool::SetThreadCount(1);
    const auto one = bandsOf(s.Rows, s.BytesPerRow);
    ThreadPool::SetThreadCount(8);
    EXPECT_EQ(bandsOf(s.Rows, s.BytesPerRow), one) << s.Rows << " rows";
    int32_t next = 0;
    for (const auto& [y0, y1] : one) {
      EXPECT_EQ(y0, next);
      EXPECT_LT(y0, y1);
      next = y1;
    }
    EXPECT_EQ(next, s.Rows);
  }
}

// Even bands tile the rows in order, differ by a row at most and come in whole rounds of
// the threads once there are more of them than threads.
TEST_F(PoolTest, EvenBandsComeInWholeRounds) {
  struct Case { int32_t Rows, Least, Threads; };
  for (const Case c : {Case{3000, 37, 8}, Case{3000, 38, 8}, Case{3000, 21, 3}, Case{7, 2, 8}, Case{1, 1, 8},
                       Case{0, 5, 8}, Case{420, 1, 5}, Case{100, 0, 2}}) {
    ThreadPool::SetThreadCount(c.Threads);
    const EvenBands bands = EvenBandsOf(c.Rows, c.Least);
    const int32_t plain = c.Rows <= 0 ? 0 : (c.Rows + std::max(c.Least, 1) - 1) / std::max(c.Least, 1);
    if (plain > c.Threads) EXPECT_EQ(bands.Count % c.Threads, 0) << c.Rows << " / " << c.Least;
    else EXPECT_EQ(bands.Count, plain) << c.Rows << " / " << c.Least;
    int32_t next = 0, smallest = INT32_MAX, largest = 0;
    for (int32_t b = 0; b < bands.Count; ++b) {
      EXPECT_EQ(bands.First(b), next);
      next = bands.End(b);
      smallest = std::min(smallest, next - bands.First(b));
      largest = std::max(largest, next - bands.First(b));
    }
    EXPECT_EQ(next, std::max(c.Rows, 0)) << c.Rows << " / " << c.Least;
    if (bands.Count > 0) {
      EXPECT_GE(smallest, 1);
      EXPECT_LE(largest - smallest, 1);
    }
  }
}

}  // namespace
