/*
 * Shared helpers for the PNG, GIF and TIFF tests: they turn pictures into comparable R, G, B, A
 * lists, feed damaged files to a loader, count what a preview drew and record what a save did to
 * an existing file. Mutate reports through gtest assertions, while the others return values for
 * the test to judge.
 */
#include "png_gif_tif_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "platform/pixel_access.h"

namespace library_formats_test {

using namespace formats_test;

Bytes PaletteRgba(const CImage& img) {
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  if (bits > 8) return ImageRgba(img);
  Bytes out;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) {
      // Entries are packed with alpha in the top byte, then red, green and blue, hence the shifts
      // below.
      const uint32_t e = img.Palette().Entries[platform::ReadIndex(row, x, bits)];
      out.insert(out.end(), {uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e), uint8_t(e >> 24)});
    }
  }
  return out;
}

int VisibleDifference(const Bytes& seen, const Bytes& expected, size_t* where) {
  // 1000 lies above any real channel difference (at most 255), so no tolerance can let a wrong
  // size pass.
  if (seen.size() != expected.size()) return 1000;
  int most = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    // The alpha byte itself is still compared; just the colour of fully transparent pixels is
    // skipped. For i = 9 the alpha sits at 9 - 1 + 3 = 11.
    if (i % 4 != 3 && expected[i - i % 4 + 3] == 0) continue;
    const int d = std::abs(int(seen[i]) - int(expected[i]));
    if (d > most) {
      most = d;
      if (where) *where = i / 4;
    }
  }
  return most;
}

void Mutate(const std::string& fixture, int cases, uint32_t seed, size_t headerBytes, const Loader& load,
            const std::function<void(Bytes&)>& repair) {
  const Bytes good = ReadBytes(Fixture(fixture));
  ASSERT_GT(good.size(), 8u) << fixture;
  std::mt19937 rnd(seed);
  const std::string folder = TempPath("");
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 255, 256, 0x01000000};
  int loaded = 0;
  for (int n = 0; n < cases; ++n) {
    Bytes b = good;
    switch (rnd() % 3) {
      // At least the first 8 bytes stay, so the copy keeps its signature.
      case 0: b.resize(8 + rnd() % (good.size() - 8)); break;
      case 1:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[8 + rnd() % (b.size() - 8)] ^= uint8_t(1u << (rnd() % 8));
        break;
      default: {
        // headerBytes must be above 8, or the remainder has no valid range. With 40 the offset
        // runs from 4 to 35, so the four bytes end at 38 at the latest.
        const size_t at = 4 + rnd() % (std::min(headerBytes, b.size()) - 8);
        const uint32_t v = extremes[rnd() % (sizeof extremes / sizeof extremes[0])];
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * (rnd() % 2 ? i : 3 - i)));
      }
    }
    if (repair) repair(b);
    const std::string path = folder + "mutant" + std::to_string(n);
    WriteBytes(path, b);
    CImage img;
    if (load(path, img)) {
      ++loaded;
      ASSERT_NE(img.Handle(), 0u) << fixture << " case " << n;
      ASSERT_GT(img.Width(), 0);
      ASSERT_GT(img.Height(), 0);
      // A failed assertion returns before the remove below, so the mutant that caused it stays on
      // disk for study.
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * 65536) << fixture << " case " << n;
    } else {
      ASSERT_EQ(img.Handle(), 0u) << fixture << " case " << n << ": a refused file leaves no pixels";
    }
    std::remove(path.c_str());
  }
  EXPECT_GT(loaded, 0) << fixture << ": some mutants still load";
}

// Section is declared before Dc and so is destroyed after it, which keeps the selected bitmap
// alive as long as the Dc.
PreviewSurface::PreviewSurface() : Section(platform::DibSection::Create(128, 128, 32)) { Dc.Select(Section.get()); }

int PreviewSurface::DrawnPixels() const {
  int n = 0;
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      const uint8_t* p = Section->Bits() + int64_t(y) * Section->Stride() + 4 * x;
      // The fourth byte is ignored, and a pixel painted black counts as not drawn.
      if (p[0] | p[1] | p[2]) ++n;
    }
  return n;
}

SaveOutcome SaveOver(const std::string& path, const Bytes& old, const std::function<bool(const std::string&)>& save) {
  WriteBytes(path, old);
  SaveOutcome o;
  o.Saved = save(path);
  o.After = ReadBytes(path);
  return o;
}

}  // namespace library_formats_test
