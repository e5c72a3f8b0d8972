#pragma once
// Rows of colours through one colour adjustment.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "adjust_test_helpers.h"

namespace adjust_test {

struct Colour {
  int R, G, B;
  bool operator==(const Colour&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Colour& c) {
  return os << "(" << c.R << "," << c.G << "," << c.B << ")";
}

// A 24-bit (or 32-bit, alpha 77) row of the colours, each pixel at its mask byte
// (all 255 when masks is empty), run through op; the new colours. For 32-bit rows the
// alpha bytes are checked to be untouched.
inline std::vector<Colour> MapRow(const std::vector<Colour>& colours, const std::function<bool(CImage&)>& op,
                                  int32_t format = PixelFormat24bppRGB, const std::vector<uint8_t>& masks = {}) {
  CImage img;
  const int32_t bpp = format == PixelFormat32bppARGB ? 4 : 3;
  EXPECT_TRUE(Make(img, format, int32_t(colours.size()), 1, [&](int32_t x, int32_t, int32_t i) {
    const Colour& c = colours[size_t(x)];
    return uint8_t(i == 0 ? c.B : i == 1 ? c.G : i == 2 ? c.R : 77);
  }));
  Selected sel(img);
  if (!masks.empty())
    for (size_t x = 0; x < masks.size(); ++x) sel.Select(img, int32_t(x), 0, int32_t(x), 0, masks[x]);
  EXPECT_TRUE(op(img));
  std::vector<Colour> out;
  for (size_t x = 0; x < colours.size(); ++x) {
    const uint8_t* p = img.Pointer() + x * size_t(bpp);
    out.push_back({p[2], p[1], p[0]});
    if (bpp == 4) {
      EXPECT_EQ(p[3], 77) << "alpha of pixel " << x;
    }
  }
  img.SetSelection(nullptr);
  return out;
}

inline Colour MapOne(Colour c, const std::function<bool(CImage&)>& op) { return MapRow({c}, op)[0]; }

}  // namespace adjust_test
