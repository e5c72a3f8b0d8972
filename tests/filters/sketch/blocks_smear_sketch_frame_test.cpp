// The frame's checks for gradient blocks, blinds, smear, ink sketch, pastel and pencil
// sketch: refusal, formats without a path, far-out parameters, thread counts.
#include <gtest/gtest.h>

#include <climits>

#include "filters/frame_checks.h"
#include "platform/clock.h"

namespace {

using blurtest::FilterRun;

// An operation with the caption handed to the frame checks; the caption also picks operations out
// in the formats test.
struct Op {
  std::string Caption;
  FilterRun Run;
};

// The parameters are locals of each lambda, so every run starts from the same values even if an
// operation changes its arguments.
std::vector<Op> Ops() {
  return {
      {"渐变拼图", [](CImage& i) { int32_t x = 7, y = 5; bool m = true; return i.GradientBlocks(x, y, m); }},
      {"百叶窗", [](CImage& i) { int32_t w = 6, b = 70; bool v = true; COLORREF c = 0x204060; return i.Blinds(w, b, v, c); }},
      {"涂污", [](CImage& i) { int32_t a = 200, d = 5, s = 3, g = 30; return i.SmearIt(a, d, s, g); }},
      {"素描", [](CImage& i) { int32_t a = 20, b = 40; return i.InkSketch(a, b); }},
      {"彩色蜡笔", [](CImage& i) { int32_t a = 20, b = 40; return i.Pastel(a, b); }},
      {"铅笔勾画", [](CImage& i) { int32_t t = 3, r = -5; return i.PencilSketch(t, r); }},
  };
}

TEST(BlocksSmearSketchFrame, EmptySelectionsAreRefused) {
  for (const Op& op : Ops()) blurtest::ExpectRefusal(op.Caption, op.Run);
}

// Only the three captions named here are checked. They are matched as text, so a caption changed
// in Ops alone would drop its operation from this test without a failure.
TEST(BlocksSmearSketchFrame, FormatsWithoutAPathAreLeftAlone) {
  for (const Op& op : Ops())
    if (op.Caption == "渐变拼图" || op.Caption == "百叶窗" || op.Caption == "涂污")
      blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, true);
}

TEST(BlocksSmearSketchFrame, FarOutParametersOnTinyPictures) {
  std::vector<FilterRun> runs;
  // INT_MIN has no positive counterpart in int32_t and INT_MAX overflows when one is added, so
  // these values strain range arithmetic. Each of the four adds ten runs, 40 in all.
  for (int32_t big : {INT_MAX, INT_MIN, 0, -1}) {
    // The value is captured by copy because the runs are executed after this loop has ended.
    // Blocks and blinds push one parameter at a time, with the other kept ordinary.
    runs.push_back([big](CImage& i) { int32_t x = big, y = 3; bool m = false; return i.GradientBlocks(x, y, m); });
    runs.push_back([big](CImage& i) { int32_t x = 2, y = big; bool m = true; return i.GradientBlocks(x, y, m); });
    runs.push_back([big](CImage& i) { int32_t w = big, b = 50; bool v = false; COLORREF c = 0xFF; return i.Blinds(w, b, v, c); });
    runs.push_back([big](CImage& i) { int32_t w = 3, b = big; bool v = true; COLORREF c = 0xFF00; return i.Blinds(w, b, v, c); });
    for (int32_t smear : {0, 1, 2, 3})
      runs.push_back([big, smear](CImage& i) { int32_t a = 20, d = big, s = smear, g = big; return i.SmearIt(a, d, s, g); });
    runs.push_back([big](CImage& i) { int32_t a = big, b = big; return i.InkSketch(a, b); });
    // Here, as for the ink sketch, both parameters go far out together.
    runs.push_back([big](CImage& i) { int32_t t = big, r = big; return i.PencilSketch(t, r); });
  }
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
}

TEST(BlocksSmearSketchFrame, SameBytesOnAnyThreadCount) {
  // The clock stays still across all runs, so an operation that reads it cannot differ between
  // thread counts for that reason. It is shared state and has to be released before the test ends.
  platform::Clock::FreezeSecondsSinceMidnight(1234.5f);
  for (const Op& op : Ops()) blurtest::ExpectSameBytesOnAnyThreadCount(op.Caption, op.Run, true);
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

}  // namespace
