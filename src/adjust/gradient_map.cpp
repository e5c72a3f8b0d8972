#include "adjust/gradient_map.h"

#include <algorithm>

#include "adjust/tone_walk.h"
#include "image/utility_pixel.h"

GradientMapTables BuildGradientMapTables(const std::vector<int32_t>& colors, const std::vector<float>& positions,
                                         bool invert, bool fixedPoint) {
  GradientMapTables t;
  const size_t n = colors.size();
  if (n < 2 || positions.size() != n) return t;
  // A copy: the caller's stops keep their order.
  std::vector<int32_t> c = colors;
  if (invert) std::reverse(c.begin(), c.end());
  struct Stop {
    int32_t R, G, B;
  };
  std::vector<Stop> stops(n);
  for (size_t j = 0; j < n; ++j) {
    int32_t a, r, g, b;
    Utility::UnpackColor(uint32_t(c[j]), a, r, g, b);
    stops[j] = {r, g, b};
  }
  const double scale = fixedPoint ? 1024.0 : 1.0;
  const auto value = [&](int32_t from, int32_t to, double f) {
    return RoundHalfEven((double(to - from) * f + from) * scale);
  };
  for (int32_t e = 0; e < 255; ++e) {
    const double pos = e / 255.0;
    for (size_t j = 0; j + 1 < n; ++j) {
      const double p0 = positions[j], p1 = positions[j + 1];
      if (!(p0 <= pos && pos < p1)) continue;
      const double f = (pos - p0) / (p1 - p0);
      t.R[size_t(e)] = value(stops[j].R, stops[j + 1].R, f);
      t.G[size_t(e)] = value(stops[j].G, stops[j + 1].G, f);
      t.B[size_t(e)] = value(stops[j].B, stops[j + 1].B, f);
      break;
    }
  }
  t.R[255] = RoundHalfEven(stops[n - 1].R * scale);
  t.G[255] = RoundHalfEven(stops[n - 1].G * scale);
  t.B[255] = RoundHalfEven(stops[n - 1].B * scale);
  return t;
}

namespace {

ToneTable AsToneTable(const std::array<int32_t, 256>& t) {
  ToneTable out;
  for (size_t i = 0; i < 256; ++i) out[i] = ClampToByte(t[i]);
  return out;
}

// One channel of the error diffusion: the error row of the pixels above and the error
// carried from the pixel on the left. Every table entry and error is at least 0, so the
// divisions and the remainder are shifts and a mask. The left neighbour's slot of the
// error row is held in Left as well, so that no pixel waits for the store of the last.
struct DitherChannel {
  std::vector<int32_t> Row;  // index 0 is column left - 1
  int32_t Carry = 0;
  int32_t Left = 0;  // Row[k - 1] as it stands when pixel k comes

  void StartRow() { Row[0] = Carry = Left = 0; }
  int32_t Next(int32_t entry, size_t k) {
    const int32_t below = Row[k];
    const uint32_t sum = uint32_t(entry + Left + below + 2 * Carry);
    const int32_t v = std::min(int32_t(sum >> 10), 255);
    const int32_t e = int32_t((sum >> 2) & 255);
    Row[k - 1] = Left + e;
    Row[k] = e;
    Left = e;
    Carry = e;
    return v;
  }
  // A pixel outside the mask changes nothing; its slot comes next as it stands.
  void Skip(size_t k) { Left = Row[k]; }
};

// Rows top to bottom and columns left to right over the box of the selected
// rectangles: every pixel's error reaches its neighbours to the right and below, so
// this walk is serial.
void DitheredMap(CImage& img, const GradientMapTables& t) {
  const std::vector<platform::Rect>& rects = img.DealRects();
  int32_t left = img.Width(), top = img.Height(), right = -1, bottom = -1;
  for (const platform::Rect& r : rects) {
    left = std::min(left, r.Left);
    top = std::min(top, r.Top);
    right = std::max(right, r.Right);
    bottom = std::max(bottom, r.Bottom);
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, img.Width() - 1);
  bottom = std::min(bottom, img.Height() - 1);
  if (left > right || top > bottom) return;
  const int32_t bpp = ToneBytesPerPixel(img.PixelFormat());
  const size_t width = size_t(right - left + 1);
  DitherChannel cr{std::vector<int32_t>(width + 1)}, cg{std::vector<int32_t>(width + 1)},
      cb{std::vector<int32_t>(width + 1)};
  const MaskReader mask = MaskReader::Of(img);
  std::vector<uint8_t> m(width);
  for (int32_t y = top; y <= bottom; ++y) {
    cr.StartRow();
    cg.StartRow();
    cb.StartRow();
    mask.Row(y, left, right, m.data());
    uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + int64_t(left) * bpp;
    for (size_t k = 1; k <= width; ++k, p += bpp) {
      const uint8_t w = m[k - 1];
      if (w == 0) {
        cr.Skip(k);
        cg.Skip(k);
        cb.Skip(k);
        continue;
      }
      const int32_t b = cb.Next(t.B[p[0]], k), g = cg.Next(t.G[p[1]], k), r = cr.Next(t.R[p[2]], k);
      if (w == 255) {  // the blend would give the result itself
        p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);
        continue;
      }
      p[0] = BlendByMask(p[0], b, w);
      p[1] = BlendByMask(p[1], g, w);
      p[2] = BlendByMask(p[2], r, w);
    }
  }
}

}  // namespace

bool CImage::GradientMap(const std::vector<int32_t>& colorArray, const std::vector<float>& positionArray,
                         bool invert, bool dither) {
  return RunOperation(*this, "渐变映射", ChangeKind::Pixels, [&](OperationScope&) {
    // Stops the tables cannot be read from change nothing.
    if (colorArray.size() < 2 || positionArray.size() != colorArray.size()) return true;
    if (!IsToneColour(PixelFormat())) return true;
    const GradientMapTables t = BuildGradientMapTables(colorArray, positionArray, invert, dither);
    if (dither) {
      DitheredMap(*this, t);
      return true;
    }
    const ToneTable red = AsToneTable(t.R), green = AsToneTable(t.G), blue = AsToneTable(t.B);
    MapPixelsByTables(*this, false, red, green, blue, green);
    return true;
  });
}
