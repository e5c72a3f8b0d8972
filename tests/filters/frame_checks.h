#pragma once
// The filter frame's checks that every family of operations must pass: the refusal of
// an empty selection, and formats without a path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blur_fixture.h"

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

}  // namespace blurtest
