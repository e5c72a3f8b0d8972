#include "platform/music_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

#include "platform/resources.h"
#include "support/address_limit.h"
#include "support/test_environment.h"

using platform::MusicDevice;
using platform::MusicOutput;

namespace {

constexpr int kRate = MusicDevice::RenderSampleRate;
constexpr int kBlock = MusicDevice::RenderBlockFrames;

std::string TestFile(const std::string& name) { return test::TempDir() + "/music_device_" + name; }

// The default sound font, with the sound going into a file.
MusicOutput RenderTo(const std::string& file) { return MusicOutput{"", "", file}; }

// The built-in tune, written where the device can open it.
std::string TuneFile() {
  const std::string path = TestFile("tune.mid");
  const std::vector<uint8_t> tune = platform::Resources::Load("Resource", "BACKMUSIC");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tune.data()), std::streamsize(tune.size()));
  return path;
}

// Renders whole blocks for about the given time; the frames rendered.
size_t Render(MusicDevice& device, double seconds) {
  const size_t blocks = size_t(seconds * kRate / kBlock);
  for (size_t i = 0; i < blocks; ++i)
    if (!device.RenderBlock()) return i * kBlock;
  return blocks * kBlock;
}

// The loudness of each frame: the larger magnitude of its two samples.
std::vector<float> FrameLevels(const std::string& rawFile) {
  std::ifstream in(rawFile, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  std::vector<float> levels(samples.size() / 2);
  for (size_t f = 0; f < levels.size(); ++f) levels[f] = std::max(std::abs(samples[2 * f]), std::abs(samples[2 * f + 1]));
  return levels;
}

float Loudest(const std::vector<float>& levels, size_t from, size_t to) {
  to = std::min(to, levels.size());
  return from >= to ? 0 : *std::max_element(levels.begin() + std::ptrdiff_t(from), levels.begin() + std::ptrdiff_t(to));
}

// The time from `from` to the last frame before `to` that is not silent.
double SoundingSeconds(const std::vector<float>& levels, size_t from, size_t to) {
  for (size_t f = std::min(to, levels.size()); f > from; --f)
    if (levels[f - 1] != 0) return double(f - from) / kRate;
  return 0;
}

}  // namespace

// One session on the file renderer: silent until played, sound while playing, silence
// one block after a pause, the whole tune from its first tick on a second play, and a
// new start after the tune has ended.
TEST(MusicDevice, PlaysFromTheStartPausesAndPlaysAgainAfterTheEnd) {
  const std::string raw = TestFile("session.raw");
  MusicDevice device(RenderTo(raw));
  device.Open(TuneFile());
  ASSERT_TRUE(device.IsOpen());

  const size_t playStart = Render(device, 1.0);
  device.PlayFromStart();
  const size_t pauseAt = playStart + Render(device, 10.0);
  device.Pause();
  const size_t restartAt = pauseAt + Render(device, 2.0);
  device.PlayFromStart();
  const size_t endAt = restartAt + Render(device, 100.0);
  device.PlayFromStart();
  const size_t finalAt = endAt + Render(device, 3.0);
  device.Close();
  EXPECT_FALSE(device.IsOpen());

  const std::vector<float> levels = FrameLevels(raw);
  const float audible = 0.01f;
  ASSERT_EQ(levels.size(), finalAt);
  EXPECT_EQ(Loudest(levels, 0, playStart), 0.0f) << "sound before the first play";
  EXPECT_GT(Loudest(levels, playStart, pauseAt), audible) << "no sound while playing";
  EXPECT_EQ(Loudest(levels, pauseAt + kBlock, restartAt), 0.0f) << "sound more than a block after the pause";
  EXPECT_GT(Loudest(levels, restartAt, restartAt + 2 * kRate), audible) << "no sound after playing again";

  // The second play runs the whole tune (about 91 s, with the last notes' release) and
  // is then silent until played once more; one that went on from the pause would end
  // some 10 s early.
  const double secondLength = SoundingSeconds(levels, restartAt, endAt);
  EXPECT_GT(secondLength, 90.0);
  EXPECT_LT(secondLength, 95.0);
  EXPECT_GT(Loudest(levels, endAt, finalAt), audible) << "no sound on a play after the end";
}

// Without an audio driver, a sound font or a readable tune the device stays closed,
// and every later call (closing twice among them) does nothing.
TEST(MusicDevice, StaysClosedWhenSomethingIsMissing) {
  const std::string tune = TuneFile();
  const std::string raw = TestFile("missing.raw");
  const struct {
    const char* what;
    MusicOutput output;
    std::string path;
  } cases[] = {
      {"no such audio driver", MusicOutput{"no-such-driver", "", ""}, tune},
      {"no sound font", MusicOutput{"", TestFile("none.sf2"), raw}, tune},
      {"no tune", RenderTo(raw), TestFile("none.mid")},
      {"a folder for a tune", RenderTo(raw), test::TempDir()},
      {"no path", RenderTo(raw), ""},
  };
  for (const auto& c : cases) {
    MusicDevice device(c.output);
    device.Open(c.path);
    EXPECT_FALSE(device.IsOpen()) << c.what;
    device.PlayFromStart();
    device.Pause();
    EXPECT_FALSE(device.RenderBlock()) << c.what;
    device.Close();
    device.Close();
    EXPECT_FALSE(device.IsOpen()) << c.what;
  }
}

// Close to the process's memory limit the synthesiser is not started (its libraries end
// the process when memory runs out partway through their start): the device stays
// closed, and opens once there is room again.
TEST(MusicDevice, StaysClosedWhenMemoryIsShort) {
  const std::string tune = TuneFile();
  MusicDevice device(RenderTo(TestFile("short.raw")));
  bool open = true;
  if (!test::WithAddressLimit(uint64_t(64) << 20, [&] {
        device.Open(tune);
        open = device.IsOpen();
      }))
    GTEST_SKIP() << "no address limit in this build";
  EXPECT_FALSE(open);
  device.Open(tune);
  EXPECT_TRUE(device.IsOpen());
  device.Close();
}

// The worker and the interface both close the device at unload, while a command may
// still be under way: the calls take turns and the device is released once.
TEST(MusicDevice, TwoThreadsCloseItTogether) {
  MusicDevice device(RenderTo(TestFile("close.raw")));
  device.Open(TuneFile());
  ASSERT_TRUE(device.IsOpen());
  device.PlayFromStart();
  std::latch go(3);
  auto close = [&] {
    go.arrive_and_wait();
    device.Close();
  };
  std::thread worker(close), ui(close);
  go.arrive_and_wait();
  for (int i = 0; i < 100; ++i) {
    device.RenderBlock();
    device.PlayFromStart();
    device.Pause();
  }
  worker.join();
  ui.join();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.RenderBlock());
}
