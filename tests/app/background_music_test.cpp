#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/background_music.h"
#include "app/background_music_thread.h"
#include "app/shell_state.h"
#include "image/utility_music.h"
#include "support/test_environment.h"

namespace {

using Calls = std::vector<std::string>;

// Records the commands the music loop gives; `during` runs inside the next command, as
// a write of the interface thread would land while the worker carries one out.
class RecordingDevice : public platform::MusicDevice {
 public:
  void Open(const std::string& path) override { Record("Open " + path); }
  void PlayFromStart() override { Record("PlayFromStart"); }
  void Pause() override { Record("Pause"); }
  void Close() override { Record("Close"); }

  Calls Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(calls_, {});
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }
  std::function<void()> during;

 private:
  void Record(const std::string& call) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(call);
    }
    if (during) std::exchange(during, {})();
  }
  std::mutex mutex_;
  Calls calls_;
};

// A private tune file in place of the extracted one.
std::string FreshMusicFile() {
  static int n = 0;
  const std::string path = test::TempDir() + "/music_" + std::to_string(++n) + ".mid";
  std::ofstream(path) << "MThd";
  Utility::MusicFilePath = path;
  return path;
}

// Polls for a condition another thread brings about; false when it never comes.
template <class Condition>
bool Eventually(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A thread that runs the music loop on the given device, 1 ms between looks.
Thread MusicThread(RecordingDevice& device) {
  return Thread([&device](int32_t lParam, const Thread::Wait& wait) {
    StartUp::PlayBackgroundMusic(lParam, device, wait);
  }, std::chrono::milliseconds(1));
}

}  // namespace

// Each pass of the loop carries out what the word holds. Each row is written between two
// passes (several writes land within one pause) and gives the calls of the next pass and
// the word after it.
TEST(BackgroundMusic, LoopCarriesOutTheWordsCommand) {
  const std::string file = FreshMusicFile();
  const struct Row {
    std::vector<int32_t> writes;
    Calls calls;
    int32_t wordAfter;
  } rows[] = {
      {{0}, {}, 0},
      {{2}, {"Open " + file}, 1},
      {{1}, {}, 1},
      {{3}, {"PlayFromStart"}, 1},
      {{4}, {"Pause"}, 1},
      {{3, 4}, {"Pause"}, 1},  // the later command replaces the earlier one
      {{3}, {"PlayFromStart"}, 1},
      {{5}, {"Close"}, 5},
  };
  RecordingDevice device;
  size_t row = 0;
  auto check = [&] {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(device.Take(), rows[row].calls);
    EXPECT_EQ(Shell::MusicState.load(), rows[row].wordAfter);
  };
  Shell::MusicState = rows[0].writes.back();
  StartUp::PlayBackgroundMusic(1000, device, [&] {
    check();
    if (++row == std::size(rows)) return false;
    for (int32_t w : rows[row].writes) Shell::MusicState = w;
    return true;
  });
  ASSERT_EQ(row, std::size(rows) - 1) << "the loop ended before the close";
  check();
  EXPECT_FALSE(std::filesystem::exists(file)) << "the tune's file outlived the open";
}

TEST(BackgroundMusic, LoopReturnsAtOnceForAnotherStartParameter) {
  for (int32_t lParam : {0, 1, 999, 1001, -1000}) {
    RecordingDevice device;
    Shell::MusicState = 2;
    int waits = 0;
    StartUp::PlayBackgroundMusic(lParam, device, [&] { return ++waits < 3; });
    EXPECT_EQ(waits, 0) << lParam;
    EXPECT_TRUE(device.Take().empty()) << lParam;
    EXPECT_EQ(Shell::MusicState.load(), 2) << lParam;
  }
}

// A command written while the worker carries out the one before is not overwritten by
// the worker's return to idle: it runs on the next pass.
TEST(BackgroundMusic, CommandWrittenDuringAnotherIsKept) {
  RecordingDevice device;
  device.during = [] { Shell::MusicState = 4; };
  Shell::MusicState = 3;
  std::vector<int32_t> words;
  StartUp::PlayBackgroundMusic(1000, device, [&] {
    words.push_back(Shell::MusicState.load());
    if (words.size() == 2) Shell::MusicState = 5;
    return words.size() < 3;
  });
  EXPECT_EQ(device.Take(), (Calls{"PlayFromStart", "Pause", "Close"}));
  EXPECT_EQ(words, (std::vector<int32_t>{4, 1}));
}

// One thread an object: a second start is refused, also after the loop has returned by
// itself, until the thread is terminated; terminating no thread does nothing.
TEST(BackgroundMusic, ThreadHoldsOneThreadAtATime) {
  RecordingDevice device;
  Thread thread = MusicThread(device);
  thread.TerminateCurrentThread(0);
  EXPECT_EQ(thread.ThreadID(), 0u);

  Shell::MusicState = 0;
  const uint32_t handle = thread.CreateThread(1000, 0, 0);
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(thread.ThreadHandle(), handle);
  EXPECT_NE(thread.ThreadID(), 0u);
  EXPECT_TRUE(thread.Enabled());
  EXPECT_EQ(thread.CreateThread(1000, 0, 0), 0u);

  // The worker carries out commands as they come and returns on 5.
  const std::string file = FreshMusicFile();
  Shell::MusicState = 2;
  ASSERT_TRUE(Eventually([&] { return Shell::MusicState.load() == 1; }));
  Shell::MusicState = 3;
  ASSERT_TRUE(Eventually([&] { return Shell::MusicState.load() == 1; }));
  Shell::MusicState = 5;
  ASSERT_TRUE(Eventually([&] { return device.Count() == 3; }));
  EXPECT_EQ(device.Take(), (Calls{"Open " + file, "PlayFromStart", "Close"}));
  EXPECT_NE(thread.ThreadID(), 0u);
  EXPECT_EQ(thread.CreateThread(1000, 0, 0), 0u);

  thread.TerminateCurrentThread(0);
  EXPECT_EQ(thread.ThreadID(), 0u);
  EXPECT_EQ(thread.ThreadHandle(), 0u);
  EXPECT_FALSE(thread.Enabled());

  // A start parameter other than 1000: the thread ends at once and runs no command.
  Shell::MusicState = 2;
  const uint32_t again = thread.CreateThread(7, 0, 0);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, handle);
  thread.TerminateCurrentThread(0);
  EXPECT_TRUE(device.Take().empty());
  EXPECT_EQ(Shell::MusicState.load(), 2);
}

// A thread that is not enabled waits at its gate between commands, and termination
// releases it from there.
TEST(BackgroundMusic, DisabledThreadWaitsAtTheGate) {
  RecordingDevice device;
  Thread thread = MusicThread(device);
  FreshMusicFile();
  Shell::MusicState = 2;
  ASSERT_NE(thread.CreateThread(1000, Thread::CreateSuspended, 0), 0u);
  EXPECT_FALSE(thread.Enabled());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(device.Count(), 0u) << "a suspended thread ran a command";

  // Once let through, the worker opens the tune and is disabled during the command; it
  // stops at the gate before its next look at the word.
  device.during = [&thread] { thread.SetEnabled(false); };
  thread.SetEnabled(true);
  ASSERT_TRUE(Eventually([&] { return Shell::MusicState.load() == 1; }));
  Shell::MusicState = 3;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(device.Count(), 1u) << "a disabled thread ran a command";
  EXPECT_EQ(Shell::MusicState.load(), 3);

  thread.TerminateCurrentThread(0);
  EXPECT_EQ(thread.ThreadID(), 0u);
  EXPECT_EQ(device.Count(), 1u);
}
