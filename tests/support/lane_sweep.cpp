/*
 * Builds the list of row shapes (width, start offsets, strides) that a kernel is swept over, and
 * runs operations on pictures across that list. For each shape the plain level runs first and its
 * bytes become the reference for the wider levels. Pictures are refilled from a seed made of the
 * shape alone, so the levels of one case start from the same bytes. The first difference ends the
 * sweep.
 */
#include "support/lane_sweep.h"

#include "image/selection/cselection.h"

#include <algorithm>
#include <random>
#include <set>

namespace lanesweep {

void FillRuns(uint8_t* p, size_t n, uint32_t seed) {
  std::mt19937 rnd(seed);
  size_t i = 0;
  while (i < n) {
    const uint32_t kind = rnd() % 4;
    // Mostly short runs, now and then one longer than a 512-bit step of four registers.
    const size_t length = std::min(n - i, size_t(rnd() % 8 == 0 ? 200 + rnd() % 400 : 1 + rnd() % 70));
    // The kind holds for a whole run: 0 gives zeros, 1 gives 255, 2 gives random bytes, 3 gives a
    // mix of 254 and 255, which a test for full bytes must tell apart.
    for (size_t k = 0; k < length; ++k, ++i)
      p[i] = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? uint8_t(rnd()) : uint8_t(254 + rnd() % 2);
  }
}

namespace {

// A stride past `bytes` that is no multiple of 64.
int64_t StrideFor(int64_t bytes, int32_t salt) {
  int64_t stride = bytes + 1 + salt % 37;
  // With 63 bytes and salt 37 the sum is 63 + 1 + 0 = 64, so the stride becomes 65; a multiple of
  // 64 would give all rows the same alignment.
  if (stride % kLine == 0) ++stride;
  return stride;
}

}  // namespace

std::vector<Rows> Cases(const Shape& shape) {
  // The output start takes each residue once as offset runs over 0 to 63, yet never equals the
  // input start, since they differ by 4 * offset + 3, which is odd. Offset 10 gives 53.
  auto make = [&](int32_t width, int32_t offset) {
    return Rows{width,
                shape.height,
                offset,
                (offset * 5 + 3) % kLine,
                StrideFor(int64_t(width) * shape.inUnit, width + offset),
                StrideFor(int64_t(width) * shape.outUnit, width * 3 + offset)};
  };
  std::vector<Rows> cases;
  // Every width, its start walking through every residue modulo 64 (7 is prime to 64).
  for (int32_t w = 1; w <= kMaxWidth; ++w) cases.push_back(make(w, (w * 7) % kLine));
  // The widths around each threshold at every start.
  std::set<int32_t> around;
  // The set merges neighbours that thresholds share: 64 and 65 give 63, 64, 65 and 66 once each.
  for (int32_t t : shape.thresholds)
    for (int32_t w : {t - 1, t, t + 1})
      if (w >= 1) around.insert(w);
  for (int32_t w : around)
    for (int32_t offset = 0; offset < kLine; ++offset) cases.push_back(make(w, offset));
  return cases;
}

std::string Describe(const Rows& r, Simd::Level level) {
  // Indexed by the level's value, so the order must follow Simd::Level.
  static const char* const names[] = {"plain", "avx2", "avx512", "avx512 vbmi"};
  return std::to_string(r.width) + " wide x " + std::to_string(r.height) + ", starts " + std::to_string(r.inOffset) +
         "/" + std::to_string(r.outOffset) + ", strides " + std::to_string(r.inStride) + "/" +
         std::to_string(r.outStride) + ", at " + names[level];
}

void SweepImage(std::initializer_list<golden::Fmt> formats, const Shape& shape,
                const std::function<void(CImage&)>& operation, bool selectColumns) {
  for (const golden::Fmt format : formats)
    for (const Rows& r : Cases(shape)) {
      // The extra 64 columns hold any start from 0 to 63 and leave at least one unselected column
      // on the right.
      const int32_t x0 = r.inOffset, width = selectColumns ? r.width + kLine : r.width;
      std::vector<uint8_t> plain;
      for (const Simd::Level level : Simd::kEveryLevel) {
        const Simd::ScopedCap cap(level);
        if (Simd::Active() != level) continue;
        const CImagePtr picture = golden::Fixture(format, width, r.height);
        ASSERT_TRUE(picture);
        CImage& img = *picture;
        FillRuns(img.Pointer(), size_t(img.Stride()) * size_t(r.height), uint32_t(r.width) * 2654435761u + uint32_t(x0));
        CSelection sel;
        if (selectColumns) {
          ASSERT_TRUE(sel.CreateNewSelection(width, r.height));
          for (int32_t y = 0; y < r.height; ++y)
            for (int32_t x = 0; x < width; ++x)
              sel.Pointer()[int64_t(y) * sel.Stride() + x] = x >= x0 && x < x0 + r.width ? 255 : 0;
          sel.SetUseDefaultSetting(false);
          sel.UpdateSelectionRegion();
          img.SetSelection(&sel);
        }
        operation(img);
        // The selection is destroyed before the picture, so it is detached first.
        img.SetSelection(nullptr);
        // The operation may have changed the picture's size or format.
        std::vector<uint8_t> now(img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height()));
        // These two bytes follow the pixel rows, so a reported position at the end of the data
        // means width or format, not a pixel.
        now.push_back(uint8_t(img.Width()));
        now.push_back(uint8_t(img.PixelFormat()));
        if (level == Simd::kPlain) {
          plain = std::move(now);
        } else if (now != plain) {
          size_t at = 0;
          while (at < now.size() && at < plain.size() && now[at] == plain[at]) ++at;
          ADD_FAILURE() << "differs from the plain form: " << golden::NameOf(format) << ", "
                        << Describe(r, level) << ", first at byte " << at;
          return;
        }
      }
    }
}

}  // namespace lanesweep
