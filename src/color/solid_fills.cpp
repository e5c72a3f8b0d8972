#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "color/blend_rules.h"
#include "color/gray_level.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "image/ops/operation_frame.h"
#include "base/pixel_math.h"
#include "image/utility_color.h"

uint8_t GrayLevelOf(int32_t r, int32_t g, int32_t b) {
  const double y = 0.2973 * std::pow(r, 2.2) + 0.6274 * std::pow(g, 2.2) + 0.0753 * std::pow(b, 2.2);
  return ClampToByte(RoundHalfEven(std::pow(y, 1 / 2.2)));
}

namespace {

constexpr const char* kClearCaption = "清除";
constexpr const char* kFillCaption = "填充";
constexpr const char* kEmptyFillMessage = "不能填充,因为受影响的区域是空的或没有与画布重叠.";

struct Rgb {
  int32_t R = 0, G = 0, B = 0;  // a negative COLORREF is black
};
Rgb Split(COLORREF c) {
  Rgb v;
  Utility::SplitRgb(c, v.R, v.G, v.B);
  return v;
}

// What one fill call paints with, beyond its top values.
struct FillSetup {
  int32_t C;                    // opacity 0..255
  int32_t Code;                 // blend mode
  bool Whole;                   // a whole-colour mode on colour pixels
  bool PreserveOpacity;
  std::vector<int32_t> Table;   // colour table, or grey table on grey images
};

// The blended colour of top t over pixel p (blue, green, red).
inline void Blend(const FillSetup& s, const int32_t p[3], const int32_t t[3], int32_t out[3]) {
  if (s.Whole) {
    BlendRules::BlendWholeColor(s.Code, p, t, out);
    return;
  }
  for (int c = 0; c < 3; ++c) out[c] = s.Table[size_t(t[c] * 256 + p[c])];
}

// One colour pixel: `top` points at its blue, green, red source bytes.
inline void FillColorPixel(const FillSetup& s, uint8_t* px, const uint8_t* top, int32_t m, bool alpha) {
  const int32_t p[3] = {px[0], px[1], px[2]}, t[3] = {top[0], top[1], top[2]};
  int32_t b[3];
  Blend(s, p, t, b);
  if (!alpha || s.PreserveOpacity) {
    // Alpha kept: the colour moves toward the blend as on an opaque pixel.
    const int32_t w = m * s.C;
    for (int c = 0; c < 3; ++c) px[c] = uint8_t(BlendRules::Weigh(p[c], b[c], w));
    return;
  }
  // The fill laid over the pixel (straight alpha, source over), then the whole pixel
  // weighted by the mask.
  const int32_t A = px[3], C = s.C;
  const int32_t total = C * 255 + (255 - C) * A;  // new alpha x 255
  uint8_t full[4];
  // The source is the top colour where the pixel is clear and the blend where it is
  // opaque; written as a step from the old colour, an opaque pixel changes exactly as
  // a 24-bit one.
  for (int c = 0; c < 3; ++c) {
    const int32_t source = (255 - A) * t[c] + A * b[c];  // x 255
    full[c] = total > 0 ? uint8_t(p[c] + C * (source - 255 * p[c]) / total) : uint8_t(p[c]);
  }
  full[3] = uint8_t(C + A - C * A / 255);
  for (int c = 0; c < 4; ++c) px[c] = BlendByMask(px[c], full[c], m);
}

// The blend of whole-colour modes, remembering the last pixel: fills meet long runs of
// equal pixels and equal tops.
class WholeColorBlend {
 public:
  explicit WholeColorBlend(int32_t code) : code_(code) {}
  void Apply(const uint8_t* px, const uint8_t* top, uint8_t* out) {
    const uint64_t key = uint64_t(px[0]) | uint64_t(px[1]) << 8 | uint64_t(px[2]) << 16 | uint64_t(top[0]) << 24 |
                         uint64_t(top[1]) << 32 | uint64_t(top[2]) << 40 | uint64_t(1) << 48;
    if (key != key_) {
      const int32_t p[3] = {px[0], px[1], px[2]}, t[3] = {top[0], top[1], top[2]};
      int32_t b[3];
      BlendRules::BlendWholeColor(code_, p, t, b);
      key_ = key;
      for (int c = 0; c < 3; ++c) last_[c] = uint8_t(b[c]);
    }
    out[0] = last_[0];
    out[1] = last_[1];
    out[2] = last_[2];
  }

 private:
  int32_t code_;
  uint64_t key_ = 0;
  uint8_t last_[3] = {0, 0, 0};
};

// The fill over the selected rows, rows in bands on several threads (every pixel is
// filled on its own). topAt(x, y) gives the blue, green, red bytes of the top colour of
// a pixel, grayTopAt(x, y) its grey level on grey images; `uniform` says they are the
// same for every pixel.
template <class TopAt, class GrayTopAt>
void FillPixels(CImage& img, const FillSetup& s, TopAt topAt, GrayTopAt grayTopAt, bool uniform) {
  const int32_t format = img.PixelFormat();
  const int32_t bpp = format == PixelFormat8bppGray ? 1 : (format == PixelFormat24bppRGB ? 3 : 4);
  const bool layOver = bpp == 4 && !s.PreserveOpacity;
  // The normal mode blends toward the top colour itself: with one top colour every row
  // blends toward the same bytes, made once.
  std::vector<uint8_t> plainTop;
  if (uniform && s.Code == 0 && !layOver) {
    plainTop.assign(size_t(img.Width()) * size_t(bpp), 0);
    const uint8_t* t = topAt(0, 0);
    const uint8_t grey = uint8_t(grayTopAt(0, 0));
    for (size_t i = 0; i < plainTop.size(); i += size_t(bpp)) {
      if (bpp == 1) plainTop[i] = grey;
      else std::memcpy(&plainTop[i], t, 3);
    }
  }
  const ByteLanes::Forms lanes = ByteLanes::FormsAt(Simd::Active());
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* px = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    const int32_t n = x1 - x0 + 1;
    if (layOver) {
      for (int32_t i = 0; i < n; ++i) {
        const int32_t m = mask ? mask[i] : 255;
        if (m != 0) FillColorPixel(s, px + int64_t(i) * 4, topAt(x0 + i, y), m, true);
      }
      return;
    }
    if (!plainTop.empty()) {
      BlendRules::WeighRow(lanes, px, plainTop.data(), mask, nullptr, s.C, n, bpp, bpp == 4 ? 3 : bpp);
      return;
    }
    thread_local std::vector<uint8_t> blended;
    blended.resize(size_t(n) * size_t(bpp));
    uint8_t* out = blended.data();
    const int32_t* table = s.Table.data();
    if (bpp == 1) {
      for (int32_t i = 0; i < n; ++i) out[i] = uint8_t(table[grayTopAt(x0 + i, y) * 256 + px[i]]);
    } else if (s.Whole) {
      WholeColorBlend blend(s.Code);
      for (int32_t i = 0; i < n; ++i) blend.Apply(px + int64_t(i) * bpp, topAt(x0 + i, y), out + int64_t(i) * bpp);
    } else if (s.Code == 0) {
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* t = topAt(x0 + i, y);
        uint8_t* o = out + int64_t(i) * bpp;
        o[0] = t[0];
        o[1] = t[1];
        o[2] = t[2];
      }
    } else {
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* t = topAt(x0 + i, y);
        const uint8_t* p = px + int64_t(i) * bpp;
        uint8_t* o = out + int64_t(i) * bpp;
        for (int c = 0; c < 3; ++c) o[c] = uint8_t(table[t[c] * 256 + p[c]]);
      }
    }
    // Alpha bytes of 32-bit pixels stay as they are.
    BlendRules::WeighRow(lanes, px, out, mask, nullptr, s.C, n, bpp, bpp == 4 ? 3 : bpp);
  });
}

bool IsPaintable(int32_t format) {
  return format == PixelFormat8bppGray || format == PixelFormat24bppRGB || format == PixelFormat32bppARGB;
}

FillSetup MakeSetup(int32_t format, uint8_t transparency, int32_t blend, bool preserveOpacity) {
  const bool gray = format == PixelFormat8bppGray;
  return FillSetup{transparency, blend, !gray && BlendRules::IsWholeColorMode(blend), preserveOpacity,
                   gray ? BlendRules::GrayTable(blend) : BlendRules::ColorTable(blend)};
}

bool RefuseEmptyFill(const CImage& img) {
  if (!img.IsSelectionEmpty()) return false;
  MessageBox::ShowMessageBox(kEmptyFillMessage, 0, "", 5, 0, "");
  return true;
}

}  // namespace

void CImage::Clear(COLORREF backColor) {
  if (IsSelectionEmpty()) return;
  OperationScope scope(*this, kClearCaption, ChangeKind::Pixels);
  if (!Pointer() || !IsPaintable(PixelFormat())) return;
  const Rgb c = Split(backColor);
  uint8_t pixel[4] = {uint8_t(c.B), uint8_t(c.G), uint8_t(c.R), 0};
  int bpp = PixelFormat() == PixelFormat24bppRGB ? 3 : 4;
  if (PixelFormat() == PixelFormat8bppGray) {
    bpp = 1;
    pixel[0] = GrayLevelOf(c.R, c.G, c.B);
  }
  std::vector<uint8_t> result;
  ForEachSelectedRow(*this, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t n = x1 - x0 + 1;
    if (result.size() < size_t(n) * size_t(bpp)) {
      result.resize(size_t(n) * size_t(bpp));
      for (size_t i = 0; i < result.size(); ++i) result[i] = pixel[i % size_t(bpp)];
    }
    BlendRowByMask(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, result.data(), mask, n, bpp, bpp);
  });
}

bool CImage::FillWithColor(COLORREF color, uint8_t transparency, int32_t blend, bool preserveOpacity) {
  if (RefuseEmptyFill(*this)) return false;
  OperationScope scope(*this, kFillCaption, ChangeKind::Pixels);
  if (!Pointer() || !IsPaintable(PixelFormat())) return true;
  const FillSetup s = MakeSetup(PixelFormat(), transparency, blend, preserveOpacity);
  const Rgb c = Split(color);
  const uint8_t top[3] = {uint8_t(c.B), uint8_t(c.G), uint8_t(c.R)};
  // A grey image takes the grey the colour shows there, as Clear does.
  const int32_t grayTop = GrayLevelOf(c.R, c.G, c.B);
  FillPixels(*this, s, [&](int32_t, int32_t) { return top; }, [&](int32_t, int32_t) { return grayTop; }, true);
  return true;
}

bool CImage::FillWithPattern(const CImage& pattern, uint8_t transparency, int32_t blend, bool preserveOpacity) {
  if (RefuseEmptyFill(*this)) return false;
  if (pattern.PixelFormat() != PixelFormat24bppRGB || pattern.Width() <= 0 || pattern.Height() <= 0 ||
      !pattern.Pointer())
    return false;
  OperationScope scope(*this, kFillCaption, ChangeKind::Pixels);
  if (!Pointer() || !IsPaintable(PixelFormat())) return true;
  const FillSetup s = MakeSetup(PixelFormat(), transparency, blend, preserveOpacity);
  // The tiling starts at the image's top-left corner, wherever the selection lies.
  std::vector<int64_t> columnOffset(static_cast<size_t>(Width())), rowOffset(static_cast<size_t>(Height()));
  for (int32_t x = 0; x < Width(); ++x) columnOffset[size_t(x)] = int64_t(x % pattern.Width()) * 3;
  for (int32_t y = 0; y < Height(); ++y) rowOffset[size_t(y)] = int64_t(y % pattern.Height()) * pattern.Stride();
  const uint8_t* bits = pattern.Pointer();
  auto topAt = [&](int32_t x, int32_t y) { return bits + rowOffset[size_t(y)] + columnOffset[size_t(x)]; };
  auto grayTopAt = [&](int32_t x, int32_t y) {
    const uint8_t* t = topAt(x, y);
    return (t[2] + 2 * t[1] + t[0]) / 4;
  };
  FillPixels(*this, s, topAt, grayTopAt, false);
  return true;
}
