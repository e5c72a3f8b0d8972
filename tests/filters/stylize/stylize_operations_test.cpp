// What the stylize operations share: the refusal of an empty selection, the events,
// other formats, tiny images and far-out parameters, and bytes that do not depend on
// the number of threads.
#include <gtest/gtest.h>

#include <functional>

#include "filters/frame_checks.h"
#include "image/ops/thread_pool.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Canvas;

// Run hands back the operation's own bool, which the refusal and tiny-image checks need;
// BytesDoNotDependOnTheThreadCount drops it and compares bytes.
struct Op {
  const char* Caption;
  std::function<bool(CImage&)> Run;
};

// The table is a function-local static, built on the first call and then shared, so the reference
// stays valid for both tests that loop over it.
const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      {"查找边缘", [](CImage& i) { return i.FindEdges(); }},
      {"雕刻", [](CImage& i) { return i.Emboss(135, 3, 100); }},
      {"浮雕", [](CImage& i) { return i.Relief(135, 3); }},
      {"曝光过度", [](CImage& i) { return i.Exposal(); }},
      {"边缘强化", [](CImage& i) { return i.EdgeDetectEffects(45); }},
      {"轮廓", [](CImage& i) { return i.OutLine(3, 50); }},
  };
  return ops;
}

TEST(StylizeOperations, EmptySelectionsAreRefusedAndOtherFormatsLeftAlone) {
  for (const Op& op : Ops()) {
    blurtest::ExpectRefusal(op.Caption, op.Run);
    blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, true);
  }
}

TEST(StylizeOperations, AlphaAndPaddingKeptOnTinyImagesWithFarOutParameters) {
  // Outline works on alpha like a colour; the others never write it.
  const struct {
    // The lowest int32_t is spelled -2147483647 - 1 because the literal 2147483648 does not fit a
    // 32-bit int.
    std::function<bool(CImage&)> Run;
    bool KeepsAlpha;
  } runs[] = {
      {[](CImage& i) { return i.Emboss(2147483647, 2147483647, 2147483647); }, true},
      {[](CImage& i) { return i.Emboss(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1); }, true},
      {[](CImage& i) { return i.Relief(720, 0); }, true},
      {[](CImage& i) { return i.Relief(-720, 100000); }, true},
      {[](CImage& i) { return i.EdgeDetectEffects(-2147483647 - 1); }, true},
      {[](CImage& i) { return i.FindEdges(); }, true},
      {[](CImage& i) { return i.Exposal(); }, true},
      {[](CImage& i) { return i.OutLine(0, 101); }, false},
      {[](CImage& i) { return i.OutLine(2147483647, -2147483647 - 1); }, false},
      {[](CImage& i) { return i.OutLine(-2147483647 - 1, 2147483647); }, false},
  };
  // On sides of 1 to 3 pixels nearly any neighbour an operation looks for lies outside the image,
  // so reads at the border are put to the test with each parameter set.
  for (int32_t size : {1, 2, 3})
    for (const auto& r : runs) {
      Canvas c(size, size, 32);
      c.Noise(uint32_t(size));
      // The copy has to come after Noise and before Run, since the alpha check below compares
      // against it.
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_TRUE(r.Run(c.Img));
      // Even a run whose parameters change little or nothing must log exactly one step.
      EXPECT_EQ(c.Log.Steps(), 1);
      // The OutLine runs leave here, having passed the checks on the return value and the step
      // count.
      if (!r.KeepsAlpha) continue;
      const std::vector<uint8_t> after = c.Bytes();
      // A 32-bit pixel holds its alpha in the last of its four bytes, so the walk visits 3, 7, 11
      // and so on.
      for (size_t i = 3; i < before.size(); i += 4) EXPECT_EQ(before[i], after[i]) << size;
    }
}

TEST(StylizeOperations, BytesDoNotDependOnTheThreadCount) {
  for (const Op& op : Ops()) {
    std::vector<uint8_t> results[2];
    // Slot 0 takes the single-threaded bytes, slot 1 those under setting 0, the value also put
    // back after the loop.
    for (int32_t threads : {1, 0}) {
      ThreadPool::SetThreadCount(threads);
      Canvas c(301, 523, 24);
      // Both runs start from the same seed and mask, which leaves the thread setting as the one
      // difference between them.
      c.Noise(17);
      // The mask wraps through clear, partial and full values: at (100, 10) it is 730 % 256 = 218,
      // at (0, 0) it is 0.
      c.Select([](int32_t x, int32_t y) { return (x * 7 + y * 3) % 256; });
      op.Run(c.Img);
      results[threads == 1 ? 0 : 1] = c.Bytes();
    }
    ThreadPool::SetThreadCount(0);
    EXPECT_EQ(results[0], results[1]) << op.Caption;
  }
}

}  // namespace
