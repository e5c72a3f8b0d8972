// Photocopy, neon glow and tilt-shift: the frame (refusal, events, other formats), far-out
// parameters on tiny images and selections of several areas, and thread-count invariance.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "blur_fixture.h"
#include "frame_checks.h"
#include "image/ops/thread_pool.h"

namespace {

using blurtest::Canvas;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();

struct Op {
  const char* Caption;
  std::function<bool(CImage&)> Run;
  bool Result;  // what a run that passed the refusal returns
};

// Built on the first call and shared by the tests below. Result differs by effect: Neon returns
// true once it has run while the other two return false, so a false return alone does not tell a
// refusal from a finished run.
const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      {"影印", [](CImage& i) { return i.PhotoCopy(16, 20, 0xFFFFFF, 0); }, false},
      {"霓虹", [](CImage& i) { return i.Neon(10, 10); }, true},
      {"移轴镜", [](CImage& i) { return i.TiltShift(10, 45, 10, 0); }, false},
  };
  return ops;
}

TEST(BlurEffects, EmptySelectionsAreRefusedAndOtherFormatsLeftAlone) {
  for (const Op& op : Ops()) {
    blurtest::ExpectRefusal(op.Caption, op.Run);
    blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, op.Result);
  }
}

// Return values are ignored here; only the event count and the bytes are checked. 12 runs on 4
// shapes in 3 formats make 144 fresh canvases, so no run starts from another's output.
TEST(BlurEffects, FarOutParametersOnTinyImagesAndSeveralAreas) {
  const std::vector<std::function<bool(CImage&)>> runs = {
      [](CImage& i) { return i.PhotoCopy(0, 0, -1, -1); },
      [](CImage& i) { return i.PhotoCopy(kMax, kMax, 0xFFFFFF, 0); },
      [](CImage& i) { return i.PhotoCopy(kMin, kMin, 0, 0xFFFFFF); },
      [](CImage& i) { return i.PhotoCopy(100000, 1, 0x123456, 0x654321); },
      [](CImage& i) { return i.Neon(0, 0); },
      [](CImage& i) { return i.Neon(kMax, kMax); },
      [](CImage& i) { return i.Neon(kMin, kMin); },
      [](CImage& i) { return i.Neon(100000, -500); },
      [](CImage& i) { return i.TiltShift(0, 0, 0, 0); },
      [](CImage& i) { return i.TiltShift(kMax, kMax, kMax, kMax); },
      [](CImage& i) { return i.TiltShift(kMin, kMin, kMin, kMin); },
      [](CImage& i) { return i.TiltShift(300, 45, -10, 1000000); },
  };
  for (int32_t bits : {24, 32, 8})
    for (const auto& [w, h, areas] : {std::tuple{1, 1, false}, std::tuple{9, 1, false}, std::tuple{1, 6, false},
                                      std::tuple{19, 13, true}})
      for (const auto& run : runs) {
        Canvas c(w, h, bits);
        c.Noise(uint32_t(w + bits));
        // Two separate areas: the work box spans both, the gap between stays.
        if (areas) c.Select([](int32_t x, int32_t y) { return (x < 5 && y < 4) || (x > 12 && y > 8) ? 200 : 0; });
        const std::vector<uint8_t> before = c.Bytes();
        run(c.Img);
        // Steps counts end events of outer operations only, so an inner operation would not add to
        // the 1 expected.
        EXPECT_EQ(c.Log.Steps(), 1);
        const std::vector<uint8_t> after = c.Bytes();
        // The tiny canvases keep their whole-image selection and have no unselected pixel to
        // compare. On 19 x 13 the areas are x 0-4, y 0-3 and x 13-18, y 9-12; a pixel such as (8,
        // 6) has mask 0 and must keep its bytes.
        if (areas)
          for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
              if (!((x < 5 && y < 4) || (x > 12 && y > 8)))
                for (int32_t k = 0; k < c.Bpp(); ++k) {
                  const size_t at = size_t(y * c.Img.Stride() + x * c.Bpp() + k);
                  ASSERT_EQ(after[at], before[at]) << bits << " bits at " << x << "," << y;
                }
        c.Img.SetSelection(&c.Sel);
      }
}

TEST(BlurEffects, BytesDoNotDependOnTheThreadCount) {
  for (int32_t bits : {24, 32, 8})
    for (const Op& op : Ops()) {
      std::vector<uint8_t> results[2];
      for (int32_t t = 0; t < 2; ++t) {
        ThreadPool::SetThreadCount(t == 0 ? 1 : 4);
        Canvas c(613, 241, bits);
        c.Noise(11);
        // Comes before Select, so the whole picture is smoothed, not just the masked part.
        c.Img.GaussianBlur(1);
        // Blocks of 9 x 7 pixels are left out where x / 9 + y / 7 is a multiple of 4; elsewhere
        // the mask varies by position, (9, 0) giving 45, so partial blending is covered too.
        c.Select([](int32_t x, int32_t y) { return (x / 9 + y / 7) % 4 == 0 ? 0 : (x * 5 + y * 3) % 256; });
        op.Run(c.Img);
        results[t] = c.Bytes();
      }
      EXPECT_TRUE(results[0] == results[1]) << op.Caption << " " << bits;
    }
  // The thread count is static and outlives the test, so it is put back to 0.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
