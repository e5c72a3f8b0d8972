// Inverting a selection: the complement of every mask byte and the region of what it
// selects, the same at every lane level, for rows of any width, stride and start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/simd.h"
#include "image/selection/cselection.h"
#include "image/selection/mask_invert.h"
#include "support/lane_sweep.h"
#include "support/recording_message_box.h"

namespace {

std::vector<int64_t> RectValues(const std::vector<platform::Rect>& rects) {
  std::vector<int64_t> v;
  for (const platform::Rect& r : rects) v.insert(v.end(), {r.Left, r.Top, r.Right, r.Bottom});
  return v;
}

// A row worked by hand at every level: the complement, the runs above 0 after it and
// the least byte before.
TEST(SelectionInvert, RowsWorkedByHand) {
  const struct {
    std::vector<uint8_t> row;
    std::vector<uint8_t> complement;
    std::vector<int64_t> rects;  // left, top, right, bottom of each
    uint8_t least;
  } cases[] = {
      {{0, 255, 128, 0, 0}, {255, 0, 127, 255, 255}, {0, 0, 1, 1, 2, 0, 5, 1}, 0},
      {{255, 255, 255}, {0, 0, 0}, {}, 255},
      {{254}, {1}, {0, 0, 1, 1}, 254},
  };
  for (const Simd::Level level : Simd::kEveryLevel) {
    const Simd::ScopedCap cap(level);
    const maskinvert::Forms forms = maskinvert::FormsAt(Simd::Active());
    for (const auto& c : cases) {
      std::vector<uint8_t> row = c.row;
      std::vector<platform::Rect> rects;
      const int32_t n = int32_t(row.size());
      EXPECT_EQ(maskinvert::InvertRows(forms, row.data(), n, n, 0, 1, rects), c.least);
      EXPECT_EQ(row, c.complement);
      EXPECT_EQ(RectValues(rects), c.rects);
    }
  }
}

// Every width to 1100 at every start and odd strides, both sides of the whole steps
// (256 bytes) and of the rows long enough for two (512).
TEST(SelectionInvert, EveryLevelGivesThePlainBytes) {
  lanesweep::Sweep({1, 1, 3, {32, 64, 256, 320, 512}}, [](const uint8_t*, uint8_t* mask, const lanesweep::Rows& r) {
    std::vector<platform::Rect> rects;
    std::vector<int64_t> extra{maskinvert::InvertRows(maskinvert::FormsAt(Simd::Active()), mask, int32_t(r.outStride), r.width, 0, r.height, rects)};
    const std::vector<int64_t> runs = RectValues(rects);
    extra.insert(extra.end(), runs.begin(), runs.end());
    return extra;
  });
}

std::vector<uint8_t> MaskBytes(const CSelection& s) {
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < s.Height(); ++y)
    bytes.insert(bytes.end(), s.Pointer() + int64_t(y) * s.Stride(), s.Pointer() + int64_t(y) * s.Stride() + s.Width());
  return bytes;
}

void ExpectInvertIsTheComplement(CSelection& s, const std::vector<platform::Rect>& plainRegion, const std::string& what) {
  const std::vector<uint8_t> before = MaskBytes(s);
  s.InvertSelect();
  const std::vector<uint8_t> after = MaskBytes(s);
  ASSERT_EQ(after.size(), before.size()) << what;
  for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], uint8_t(~before[i])) << what << " byte " << i;
  if (!plainRegion.empty()) {
    EXPECT_EQ(s.Region().Rects(), plainRegion) << what;
  }
}

// Masks 256 to 511 wide, whose rows are not 64-byte aligned, at every level.
TEST(SelectionInvert, MasksOfRowsShorterThanTwoSteps) {
  for (const auto& [w, h] : {std::pair{300, 200}, std::pair{420, 276}}) {
    std::vector<platform::Rect> plainRegion;
    for (const Simd::Level level : Simd::kEveryLevel) {
      const Simd::ScopedCap cap(level);
      CSelection s;
      ASSERT_TRUE(s.CreateNewSelection(w, h));
      s.SetRestrainEvent(true);
      s.SetAntiAlias(true);
      int32_t x1 = w / 7, y1 = h / 5, x2 = w - 3, y2 = h - 11;
      s.AddEllipse(x1, y1, x2, y2);
      const std::string what = std::to_string(w) + " x " + std::to_string(h) + " at level " + std::to_string(level);
      ExpectInvertIsTheComplement(s, plainRegion, what);
      if (level == Simd::kPlain) plainRegion = s.Region().Rects();
    }
  }
}

// A 258 x 2 selection file, loaded and inverted.
TEST(SelectionInvert, LoadedNarrowFileInverts) {
  const std::string file = std::string(TL_FIXTURES_DIR) + "/selection/sel-invert-misaligned-258x2.Sel";
  std::vector<platform::Rect> plainRegion;
  for (const Simd::Level level : Simd::kEveryLevel) {
    const Simd::ScopedCap cap(level);
    CSelection s;
    ASSERT_TRUE(s.LoadSelctionFromFile(file));
    ASSERT_EQ(s.Width(), 258);
    ASSERT_EQ(s.Height(), 2);
    ExpectInvertIsTheComplement(s, plainRegion, "the file at level " + std::to_string(level));
    if (level == Simd::kPlain) plainRegion = s.Region().Rects();
  }
  test::MessageBoxes().Clear();
}

}  // namespace
