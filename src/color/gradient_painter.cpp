#include "color/gradient_painter.h"

#include <algorithm>

#include "base/pixel_math.h"
#include "color/blend_rules.h"
#include "image/cimage.h"

using GradientRamp::Top;

bool IsGradientFormat(int32_t f) {
  return f == PixelFormat8bppGray || f == PixelFormat24bppRGB || f == PixelFormat32bppARGB;
}

GradientPainter::GradientPainter(CImage& img, int32_t blendOp, const GradientRamp::Ramp* ramp)
    : img_(img),
      bpp_(img.PixelFormat() == PixelFormat8bppGray ? 1 : (img.PixelFormat() == PixelFormat24bppRGB ? 3 : 4)),
      code_(blendOp),
      whole_(bpp_ != 1 && BlendRules::IsWholeColorMode(blendOp)),
      table_(bpp_ == 1 ? BlendRules::GrayTable(blendOp) : BlendRules::ColorTable(blendOp)),
      ramp_(ramp),
      lanes_(ByteLanes::FormsAt(Simd::Active())) {
  if (!ramp_) return;
  packed_.resize(ramp_->Entries.size());
  for (size_t i = 0; i < packed_.size(); ++i) {
    const Top& t = ramp_->Entries[i];
    packed_[i] = Pack(bpp_ == 1 ? t.Gray : t.B, t.G, t.R, t.A);
  }
}

void GradientPainter::PaintRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask, const uint32_t* tops) const {
  uint8_t* px = img_.Pointer() + int64_t(y) * img_.Stride() + int64_t(x0) * bpp_;
  const int32_t n = x1 - x0 + 1;
  thread_local std::vector<uint8_t> blended, alpha;
  blended.resize(size_t(n) * size_t(bpp_));
  alpha.resize(size_t(n));
  uint8_t* b = blended.data();
  const int32_t* table = table_.data();
  for (int32_t i = 0; i < n; ++i) alpha[size_t(i)] = uint8_t(tops[i] >> 24);
  if (bpp_ == 1) {
    if (code_ == 0) {
      for (int32_t i = 0; i < n; ++i) b[i] = uint8_t(tops[i]);
    } else {
      for (int32_t i = 0; i < n; ++i) b[i] = uint8_t(table[int32_t(tops[i] & 0xFF) * 256 + px[i]]);
    }
    BlendRules::WeighRow(lanes_, px, b, mask, alpha.data(), 0, n, 1, 1);
    return;
  }
  const size_t step = size_t(bpp_);
  if (code_ == 0) {
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t t = tops[i];
      uint8_t* o = b + size_t(i) * step;
      o[0] = uint8_t(t);
      o[1] = uint8_t(t >> 8);
      o[2] = uint8_t(t >> 16);
    }
  } else if (whole_) {
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t t = tops[i];
      const uint8_t* q = px + size_t(i) * step;
      const int32_t p[3] = {q[0], q[1], q[2]};
      const int32_t top[3] = {int32_t(t & 0xFF), int32_t((t >> 8) & 0xFF), int32_t((t >> 16) & 0xFF)};
      int32_t out[3];
      BlendRules::BlendWholeColor(code_, p, top, out);
      uint8_t* o = b + size_t(i) * step;
      o[0] = uint8_t(out[0]);
      o[1] = uint8_t(out[1]);
      o[2] = uint8_t(out[2]);
    }
  } else {
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t t = tops[i];
      const uint8_t* q = px + size_t(i) * step;
      uint8_t* o = b + size_t(i) * step;
      o[0] = uint8_t(table[int32_t(t & 0xFF) * 256 + q[0]]);
      o[1] = uint8_t(table[int32_t((t >> 8) & 0xFF) * 256 + q[1]]);
      o[2] = uint8_t(table[int32_t((t >> 16) & 0xFF) * 256 + q[2]]);
    }
  }
  // 32-bit pixels keep their alpha, and their colour moves toward the blend as on an
  // opaque pixel, as the fills do: a translucent pixel never darkens under a light fill.
  BlendRules::WeighRow(lanes_, px, b, mask, alpha.data(), 0, n, bpp_, 3);
}

void GradientPainter::PaintPlainRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask,
                                    const int32_t* index) const {
  const int32_t n = x1 - x0 + 1;
  thread_local std::vector<uint32_t> tops;
  tops.resize(size_t(n));
  const uint32_t* packed = packed_.data();
  for (int32_t i = 0; i < n; ++i) tops[size_t(i)] = packed[index[i]];
  PaintRow(y, x0, x1, mask, tops.data());
}

void GradientPainter::PaintDitheredRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask,
                                       const int32_t* index) {
  // Error diffusion: each channel's 1024-scaled value plus the errors left by the pixel
  // above, the one above to the right and (three times) the one to the left gives the
  // level; bits 2..9 of that sum pass on. The carried error and the cell left of the
  // row's first column start at 0 on every row; pixels flat in an end colour neither
  // take nor pass on any error.
  const size_t columns = size_t(img_.Width()) + 2;
  const bool gray = bpp_ == 1;
  for (auto& row : error_)
    if (row.size() != columns) row.assign(columns, 0);
  const int32_t n = x1 - x0 + 1;
  dithered_.resize(size_t(n));
  int32_t carried[4] = {0, 0, 0, 0};
  for (auto& row : error_) row[size_t(x0)] = 0;  // column x0 - 1
  const Top* entries = ramp_->Entries.data();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t e = index[i];
    if (e >= GradientRamp::kRampSize) {
      dithered_[size_t(i)] = packed_[size_t(e)];
      continue;
    }
    const Top& v = entries[e];
    const int32_t values[4] = {gray ? v.Gray : v.B, v.G, v.R, v.A};
    int32_t level[4] = {0, 0, 0, 0};
    const size_t at = size_t(x0 + i) + 1;  // column x in the error rows
    for (int c = 0; c < 4; ++c) {
      if (gray && (c == 1 || c == 2)) continue;
      int32_t* row = error_[c].data();
      const int32_t sum = row[at] + row[at - 1] + values[c] + 2 * carried[c];
      level[c] = std::min(sum / 1024, 255);
      const int32_t spread = (sum / 4) & 0xFF;
      row[at - 1] += spread;
      row[at] = spread;
      carried[c] = spread;
    }
    dithered_[size_t(i)] = Pack(level[0], level[1], level[2], level[3] * ramp_->Opacity / 255);
  }
  PaintRow(y, x0, x1, mask, dithered_.data());
}
