#pragma once
// The filter frame's checks that every family of operations must pass: the refusal of
// an empty selection, formats without a path, far-out parameters on tiny images and
// separate areas, and bytes that do not depend on the thread count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "blur_fixture.h"
#include "image/ops/thread_pool.h"

namespace blurtest {

using FilterRun = std::function<bool(CImage&)>;

// Empty and off-image selections: the caption's message, no event, nothing changed, false.
inline void ExpectRefusal(const std::string& caption, const FilterRun& run) {
  for (bool offImage : {false, true}) {
    Canvas c(12, 9, 24);
    c.Noise(3);
    c.Select([&](int32_t x, int32_t y) { return offImage && x < 3 && y < 3 ? 255 : 0; });
    if (offImage) {
      c.Sel.SetLeft(40);
      c.Img.SetSelection(&c.Sel);
    }
    ASSERT_TRUE(c.Img.IsSelectionEmpty());
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_FALSE(run(c.Img)) << caption;
    EXPECT_TRUE(c.Log.Entries.empty()) << caption;
    EXPECT_EQ(c.Bytes(), before) << caption;
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << caption;
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"" + caption + "\"\"命令,因为所选区域是空的.");
  }
}

// 16-, 4- and 1-bit pictures: both events with the caption, one step, not a byte
// changed, and `result` returned.
inline void ExpectOtherFormatsUntouched(const std::string& caption, const FilterRun& run, bool result) {
  for (int32_t bits : {16, 4, 1}) {
    Canvas c(11, 7, bits);
    c.RawPattern();
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_EQ(run(c.Img), result) << caption << " " << bits;
    EXPECT_EQ(c.Bytes(), before) << caption << " " << bits;
    ASSERT_EQ(c.Log.Entries.size(), 2u) << caption;
    for (const auto& e : c.Log.Entries) {
      EXPECT_EQ(e.Name, caption);
      EXPECT_EQ(e.Kind, 0);
      EXPECT_EQ(e.Info, "");
    }
    EXPECT_EQ(c.Log.Steps(), 1);
  }
}

// Each run on 1 x 1, 2 x 1, 9 x 1 and 1 x 6 pictures and on two separate areas of a
// 19 x 13 one, in each format with a path: one step, and the gap between the areas
// untouched (the work box spans both).
inline void ExpectFarOutRunsKeepUnselectedPixels(const std::vector<FilterRun>& runs) {
  auto inside = [](int32_t x, int32_t y) { return (x < 5 && y < 4) || (x > 12 && y > 8); };
  for (int32_t bits : {24, 32, 8})
    for (const auto& [w, h, areas] : {std::tuple{1, 1, false}, std::tuple{2, 1, false}, std::tuple{9, 1, false},
                                      std::tuple{1, 6, false}, std::tuple{19, 13, true}})
      for (const FilterRun& run : runs) {
        Canvas c(w, h, bits);
        c.Noise(uint32_t(w + bits));
        if (areas) c.Select([&](int32_t x, int32_t y) { return inside(x, y) ? 200 : 0; });
        const std::vector<uint8_t> before = c.Bytes();
        run(c.Img);
        EXPECT_EQ(c.Log.Steps(), 1);
        const std::vector<uint8_t> after = c.Bytes();
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x)
            if (areas && !inside(x, y))
              for (int32_t k = 0; k < c.Bpp(); ++k) {
                const size_t at = size_t(y * c.Img.Stride() + x * c.Bpp() + k);
                ASSERT_EQ(after[at], before[at]) << bits << " bits at " << x << "," << y;
              }
      }
}

// The same bytes on one thread and on four, in each format with a path, under a mask
// of holes and partial bytes; `smooth` blurs the noise first.
inline void ExpectSameBytesOnAnyThreadCount(const std::string& what, const FilterRun& run, bool smooth) {
  for (int32_t bits : {24, 32, 8}) {
    std::vector<uint8_t> results[2];
    for (int32_t t = 0; t < 2; ++t) {
      ThreadPool::SetThreadCount(t == 0 ? 1 : 4);
      Canvas c(613, 241, bits);
      c.Noise(11);
      if (smooth) c.Img.GaussianBlur(1);
      c.Select([](int32_t x, int32_t y) { return (x / 9 + y / 7) % 4 == 0 ? 0 : (x * 5 + y * 3) % 256; });
      run(c.Img);
      results[t] = c.Bytes();
    }
    EXPECT_TRUE(results[0] == results[1]) << what << " " << bits;
  }
  ThreadPool::SetThreadCount(0);
}

}  // namespace blurtest
