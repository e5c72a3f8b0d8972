#pragma once
// The random scatter operations under a scripted generator and a frozen clock, and a
// picture whose pixels name the place they came from.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "blur_fixture.h"
#include "frame_checks.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace scattertest {

using blurtest::Canvas;

// While it lives the clock stands still, so operations that reseed themselves from it
// repeat; any script left over is dropped at the end.
struct FrozenClock {
  FrozenClock() {
    platform::Clock::FreezeSecondsSinceMidnight(4321.5f);
    platform::Rnd::Seed(99);
  }
  ~FrozenClock() {
    platform::Rnd::ScriptDraws({});
    platform::Clock::UnfreezeSecondsSinceMidnight();
  }
};

// The draws run() takes from `script`. A spare draw follows the script, so taking one
// more than scripted shows as well as taking fewer.
inline size_t DrawsTaken(std::vector<double> script, const std::function<void()>& run) {
  script.push_back(0.375);
  const size_t scripted = script.size();
  platform::Rnd::ScriptDraws(std::move(script));
  run();
  const size_t taken = scripted - platform::Rnd::ScriptedDrawsLeft();
  platform::Rnd::ScriptDraws({});
  return taken;
}

// `count` draws of `repeat` over and over.
inline std::vector<double> Repeated(const std::vector<double>& repeat, size_t count) {
  std::vector<double> draws(count);
  for (size_t i = 0; i < count; ++i) draws[i] = repeat[i % repeat.size()];
  return draws;
}

// A 24- or 32-bit picture (at most 256 x 256) whose blue byte is x, green y and red
// 255 - x; alpha, when there is one, 100 + y.
inline void Coordinates(Canvas& c) {
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x) {
      uint8_t* p = c.At(x, y);
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = uint8_t(255 - x);
      if (c.Bpp() == 4) p[3] = uint8_t(100 + y);
    }
}

// Where the pixel (x, y) of a Coordinates picture was taken from.
inline std::pair<int32_t, int32_t> SourceOf(Canvas& c, int32_t x, int32_t y) { return {c.At(x, y)[0], c.At(x, y)[1]}; }

}  // namespace scattertest

namespace scattertest {

// The place of each pixel in the walk of the selected rectangles in order, rows top to
// bottom (-1 for a pixel no rectangle holds), indexed y * width + x.
inline std::vector<int64_t> WalkIndex(const CImage& img) {
  std::vector<int64_t> at(size_t(img.Width()) * size_t(img.Height()), -1);
  int64_t n = 0;
  for (const platform::Rect& r : img.DealRects())
    for (int32_t y = r.Top; y <= r.Bottom; ++y)
      for (int32_t x = r.Left; x <= r.Right; ++x) at[size_t(y) * size_t(img.Width()) + size_t(x)] = n++;
  return at;
}

// An operation for the frame's checks: its caption, a run, and its result once it ran.
struct FrameOp {
  const char* Caption;
  std::function<bool(CImage&)> Run;
  bool Result;
};

// Refusal of empty selections, formats without a path, and the same bytes on one thread
// and on four, for each operation (with the clock standing still).
inline void ExpectFrame(const std::vector<FrameOp>& ops) {
  FrozenClock clock;
  for (const FrameOp& op : ops) {
    blurtest::ExpectRefusal(op.Caption, op.Run);
    blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, op.Result);
    blurtest::ExpectSameBytesOnAnyThreadCount(op.Caption, op.Run, false);
  }
}

}  // namespace scattertest
