// What the noise, video and "其他" operations share: the refusal of an empty selection,
// formats without a path, the same bytes on one thread or many, a soft selection with
// holes, and sizes at the edge (1 x 1, 1 x n, radii far beyond the image).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/ops/thread_pool.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Canvas;

// Caption does double duty: it must equal both the command name inside the refusal message and the
// name of the log entry, so a changed caption breaks two tests. Grey decides how 8-bit images are
// treated: where it is false, the operation has to leave them untouched.
struct Op {
  const char* Caption;
  std::function<bool(CImage&)> Run;
  bool Grey;  // has a path for 8-bit grey images
};

const std::vector<Op>& Ops() {
  // The matrix is static so that the captureless lambda below can name it. Its entries add up to
  // 8, so with divider 4 and offset 3 a flat area of value 50 becomes 8 * 50 / 4 + 3 = 103, which
  // keeps the result different from the source.
  static int32_t matrix[5][5] = {{1, 0, 0, 0, -1}, {0, 2, 0, 0, 0}, {0, 0, 5, 0, 0}, {0, -3, 0, 1, 0}, {1, 0, 0, 0, 2}};
  static const std::vector<Op> ops = {
      {"均方差", [](CImage& i) { return i.ShowMeanSquareError(2); }, true},
      {"自定义", [](CImage& i) { int32_t o = 3, d = 4; return i.Convolute(matrix, o, d); }, true},
      {"添加噪音", [](CImage& i) { return i.AddNoise(40, 0, false); }, true},
      {"添加噪音", [](CImage& i) { return i.AddNoise(25, 1, true); }, true},
      {"减少噪音", [](CImage& i) { return i.ReduceNoise(3, 120); }, true},
      {"中间值", [](CImage& i) { return i.Median(2, 30); }, true},
      {"去除红眼", [](CImage& i) { int32_t t = 10, s = 30; return i.RemoveRedEye(t, s); }, false},
      {"边缘平滑", [](CImage& i) { return i.AntiAlias(); }, true},
      {"栅格", [](CImage& i) { int32_t p = 7; bool a = false, r = true; return i.Video(p, a, r); }, true},
      {"逐行", [](CImage& i) { bool e = false, c = false; return i.DeInterlace(e, c); }, true},
      {"NTSC/PAL", [](CImage& i) { int32_t m = 1, a = 1; return i.NtscAndPal(m, a); }, false},
      {"最大值", [](CImage& i) { return i.MaxFilters(2, 3); }, true},
      {"最小值", [](CImage& i) { return i.MinFilters(3, 1); }, true},
  };
  return ops;
}

// A picture with hot reds and saturated colours, so that every operation changes it.
void Paint(Canvas& c, uint32_t seed) {
  // The noise goes down first because the loop then overwrites one pixel in seven of each row, two
  // columns further left on each row: x = 0, 7, 14 in row 0 and x = 5, 12 in row 1. Grey images
  // keep the plain noise.
  c.Noise(seed);
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x)
      if ((x + 2 * y) % 7 == 0 && c.Bpp() >= 3) {
        c.At(x, y)[0] = 10;
        c.At(x, y)[1] = 20;
        c.At(x, y)[2] = 250;
      }
}

void FreezeRandom() {
  // Only the clock is pinned here. The thread-count test calls this before each run, so both runs
  // of a pair see the same time, and releases the clock at its end.
  platform::Clock::FreezeSecondsSinceMidnight(4321.5f);
}

TEST(NoiseVideoOther, EmptySelectionIsRefusedWithTheCaption) {
  for (const Op& op : Ops()) {
    Canvas c(12, 9, 24);
    c.Noise(3);
    c.Select([](int32_t x, int32_t y) { return x < 3 && y < 3 ? 255 : 0; });
    // The selected 3 x 3 patch is moved to column 40 of an image 12 wide, so nothing of it
    // overlaps the picture although its mask still holds 255s.
    c.Sel.SetLeft(40);
    c.Img.SetSelection(&c.Sel);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_FALSE(op.Run(c.Img)) << op.Caption;
    EXPECT_TRUE(c.Log.Entries.empty()) << op.Caption;
    EXPECT_EQ(c.Bytes(), before) << op.Caption;
    // Exactly one box is expected on every pass, so the list has to start empty for each
    // operation.
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << op.Caption;
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
              std::string("不能完成\"\"") + op.Caption + "\"\"命令,因为所选区域是空的.");
  }
}

TEST(NoiseVideoOther, FormatsWithoutAPathAndGreyForColourOnlyOpsChangeNothing) {
  for (const Op& op : Ops())
    for (int32_t bits : {16, 4, 1, 8}) {
      if (bits == 8 && op.Grey) continue;
      Canvas c(11, 7, bits);
      c.RawPattern();
      const std::vector<uint8_t> before = c.Bytes();
      // An unsupported format is not a failure: the call returns true and still records one step
      // under its caption, unlike the empty selection, which returns false and logs nothing.
      EXPECT_TRUE(op.Run(c.Img)) << op.Caption << " " << bits;
      EXPECT_EQ(c.Bytes(), before) << op.Caption << " " << bits;
      ASSERT_EQ(c.Log.Entries.size(), 2u) << op.Caption;
      EXPECT_EQ(c.Log.Entries[1].Name, op.Caption);
      EXPECT_EQ(c.Log.Steps(), 1);
    }
}

// Rows enough for several bands; each operation on 1 thread and on 4 gives one result,
// alpha stays (but for de-interlace) and a pixel outside the soft selection keeps its
// bytes.
TEST(NoiseVideoOther, SameBytesOnAnyThreadCountUnderASoftSelectionWithAHole) {
  auto mask = [](int32_t x, int32_t y) {
    if (x > 200 && x < 260 && y > 100 && y < 160) return 0;  // the hole
    return (x * 3 + y) % 256;
  };
  for (const Op& op : Ops())
    for (int32_t bits : stylizetest::kBits) {
      if (bits == 8 && !op.Grey) continue;
      std::vector<uint8_t> results[2];
      for (int32_t t = 0; t < 2; ++t) {
        ThreadPool::SetThreadCount(t == 0 ? 1 : 4);
        FreezeRandom();
        Canvas c(420, 330, bits);
        Paint(c, 11);
        c.Select(mask);
        const std::vector<uint8_t> before = c.Bytes();
        EXPECT_TRUE(op.Run(c.Img));
        // Without this check, an operation that did nothing would pass the comparison of thread
        // counts below.
        EXPECT_NE(c.Bytes(), before) << op.Caption << " " << bits;
        for (int32_t y : {0, 130, 329})
          for (int32_t x : {0, 230, 419}) {
            // Of the nine probed points only two have mask 0: (0, 0), where the gradient starts,
            // and (230, 130) inside the hole. The others, such as (419, 0) with 1257 % 256 = 233,
            // are skipped.
            if (mask(x, y) != 0) continue;
            for (int32_t k = 0; k < c.Bpp(); ++k)
              EXPECT_EQ(c.At(x, y)[k], before[size_t(y * c.Img.Stride() + x * c.Bpp() + k)]) << op.Caption;
          }
        if (bits == 32 && std::string(op.Caption) != "逐行") {
          for (int32_t y = 0; y < 330; y += 7)
            for (int32_t x = 0; x < 420; x += 5) {
              ASSERT_EQ(c.At(x, y)[3], before[size_t(y * c.Img.Stride() + x * 4 + 3)]) << op.Caption;
            }
        }
        results[t] = c.Bytes();
      }
      EXPECT_EQ(results[0], results[1]) << op.Caption << " " << bits;
    }
  // Both settings are global to the process, so they are put back for the tests that follow.
  ThreadPool::SetThreadCount(0);
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

TEST(NoiseVideoOther, TinyImagesAndHugeRadiiStayInsideThePixels) {
  for (const auto& size : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}})
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(size.first, size.second, bits);
      Paint(c, 5);
      // The calls run one after another on the same canvas, each on the result of the last, and
      // only their return values are checked. A radius of 1 << 30 makes a window of 2147483649
      // pixels, more than an int32_t holds, so radii have to be limited before such a width is
      // computed.
      EXPECT_TRUE(c.Img.Median(100000, 50));
      EXPECT_TRUE(c.Img.ReduceNoise(5000, 200));
      EXPECT_TRUE(c.Img.ShowMeanSquareError(1 << 30));
      EXPECT_TRUE(c.Img.MaxFilters(500, 500));
      EXPECT_TRUE(c.Img.MinFilters(1 << 30, 7));
      EXPECT_TRUE(c.Img.AddNoise(400, 1, false));
      for (const Op& op : Ops()) EXPECT_TRUE(op.Run(c.Img)) << op.Caption;
      int32_t h = 1 << 30, v = -(1 << 30), fill = 0, wrap = 2, repeat = 1, colour = 0x123456;
      EXPECT_TRUE(c.Img.Offset(h, v, fill, colour));
      EXPECT_TRUE(c.Img.Offset(h, v, wrap, colour));
      EXPECT_TRUE(c.Img.Offset(v, h, repeat, colour));
    }
}

}  // namespace
