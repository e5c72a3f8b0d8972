// Photocopy, neon glow and tilt-shift: the frame (refusal, events, other formats), far-out
// parameters on tiny images and selections of several areas, and thread-count invariance.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/frame_checks.h"

namespace {

using blurtest::Canvas;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();

// One effect with its parameters already bound, so a shared check can run it knowing nothing but
// the image.
struct Op {
  const char* Caption;
  std::function<bool(CImage&)> Run;
  bool Result;  // what a run that passed the refusal returns
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A row added here joins the refusal, other-format and thread-count checks, but not the far-out
// runs, which list their own calls.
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
    // The expected return value differs by effect, true for Neon and false for the other two, so
    // it comes from the row.
    blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, op.Result);
  }
}

TEST(BlurEffects, FarOutParametersOnTinyImagesAndSeveralAreas) {
  // Each effect gets zeros, both ends of int32_t and a lopsided mix. kMin is the harshest, since
  // its negation does not fit in int32_t. Colours of -1 also set the bits above the 24 used
  // elsewhere.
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
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
}

TEST(BlurEffects, BytesDoNotDependOnTheThreadCount) {
  for (const Op& op : Ops()) blurtest::ExpectSameBytesOnAnyThreadCount(op.Caption, op.Run, true);
}

}  // namespace
