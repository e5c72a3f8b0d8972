// The three automatic white balances. Each works on the blue, green and red bytes of
// every pixel of a 24- or 32-bit image (alpha untouched) and ignores the selection.
#include "adjust/white_balance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/pixel_math.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "adjust/white_balance_rows.h"

namespace {

using namespace white_balance;

struct Histograms {
  std::array<std::array<int64_t, 256>, 3> Counts{};  // blue, green, red
  Histograms& operator+=(const Histograms& o) {
    for (size_t c = 0; c < 3; ++c)
      for (size_t v = 0; v < 256; ++v) Counts[c][v] += o.Counts[c][v];
    return *this;
  }
};

// Stretches each channel so that 0.1 % of the pixels fall at either end. A channel
// whose ends meet (one value throughout) keeps its values: it has no range to stretch.
void Stretch(const Pixels& px) {
  const Histograms h = SumRows<Histograms>(px, [&](const uint8_t* p, int32_t, Histograms& acc) {
    for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp)
      for (size_t c = 0; c < 3; ++c) ++acc.Counts[c][p[c]];
  });
  const double tau = double(px.Width) * double(px.Height) * 0.1 * 0.01;
  std::array<std::array<uint8_t, 256>, 3> tables;
  for (size_t c = 0; c < 3; ++c) {
    int32_t lo = 0, hi = 255;
    int64_t run = 0;
    for (lo = 0; lo < 255; ++lo)
      if ((run += h.Counts[c][size_t(lo)]) >= tau) break;
    run = 0;
    for (hi = 255; hi > 0; --hi)
      if ((run += h.Counts[c][size_t(hi)]) >= tau) break;
    for (int32_t v = 0; v < 256; ++v) {
      uint8_t out = uint8_t(v);
      if (hi > lo) out = v <= lo ? 0 : v > hi ? 255 : ClampToByte(double(v - lo) / double(hi - lo) * 255);
      tables[c][size_t(v)] = out;
    }
  }
  EachRow(px, [&](uint8_t* p, int32_t) {
    for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp)
      for (size_t c = 0; c < 3; ++c) p[c] = tables[c][p[c]];
  });
}

// Luma and chroma sums over the pixels whose whiteness Y - |Cb| - |Cr| is above a
// threshold.
struct ReferenceSums {
  int64_t Y = 0, Cb = 0, Cr = 0, Count = 0;
  ReferenceSums& operator+=(const ReferenceSums& o) {
    Y += o.Y, Cb += o.Cb, Cr += o.Cr, Count += o.Count;
    return *this;
  }
};

ReferenceSums SumReferences(const Pixels& px, int32_t threshold) {
  return SumRows<ReferenceSums>(px, [&](const uint8_t* p, int32_t, ReferenceSums& acc) {
    for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp) {
      const WhiteBalanceYcc c = WhiteBalanceYccOf(p[2], p[1], p[0]);
      if (c.Y - std::abs(c.Cb) - std::abs(c.Cr) > threshold) {
        acc.Y += c.Y, acc.Cb += c.Cb, acc.Cr += c.Cr, ++acc.Count;
      }
    }
  });
}

// A gain in 16.16 as a whole number, kept to a range in which the products stay exact.
int64_t FixedGain(double g) {
  if (!std::isfinite(g)) return -1;
  return RoundHalfEven64(std::clamp(g * 65536, -1e12, 1e12));
}

uint8_t ScaledByte(int32_t v, int64_t gain, int32_t shift) {
  const int64_t r = int64_t(v) * gain / (int64_t(1) << shift);
  return uint8_t(std::clamp<int64_t>(r, 0, 255));
}

// Scales red and blue until the reference pixels are neutral within four chroma levels,
// at most `passes` times. Returns the passes that changed the image.
int32_t Neutralise(const Pixels& px, int32_t threshold, int32_t passes) {
  int32_t done = 0;
  for (; done < passes; ++done) {
    const ReferenceSums s = SumReferences(px, threshold);
    if (s.Count == 0) break;
    const double mY = double(s.Y / s.Count), mCb = double(s.Cb / s.Count), mCr = double(s.Cr / s.Count);
    if (std::abs(mCb) + std::abs(mCr) < 4) break;
    const double a = mY * -0.1687 - mCr * 0.2365;
    const double b = mCb * 0.866 + mY * 0.5;
    const double c = mCr * 0.701 + mY * 0.5;
    const double d = mY * -0.0813 - mCb * 0.1441;
    const double e = (mY * 0.3313 - mCb * 0.114) - mCr * 0.2366;
    const double f = (mY * 0.4187 - mCb * 0.1441) - mCr * 0.299;
    // A singular system has no gains that neutralise the mean: stop as it stands.
    if (d * a - c * b == 0) break;
    const int64_t gR = FixedGain((d * e - b * f) / (d * a - c * b));
    const int64_t gB = FixedGain((c * e - a * f) / (c * b - d * a));
    if (gR < 0 || gB < 0) break;
    EachRow(px, [&](uint8_t* p, int32_t) {
      for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp) {
        p[2] = ScaledByte(p[2], gR, 16);
        p[0] = ScaledByte(p[0], gB, 16);
      }
    });
  }
  return done;
}

}  // namespace

WhiteBalanceBlocks WhiteBalanceBlocksFor(int32_t w, int32_t h, int32_t side) {
  if (w <= 0 || h <= 0 || side < 1) return {0, 0, 0};
  if (side > w || side > h) side = std::min(w, h);
  return {side, RoundHalfEven(double(w) / side + 0.49999), RoundHalfEven(double(h) / side + 0.49999)};
}

bool CImage::AutoWhiteBalance() {
  OperationScope scope(*this, "自动白平衡", ChangeKind::Pixels);
  Pixels px;
  if (!BalancePixels(*this, px)) return false;
  Stretch(px);
  Neutralise(px, 180, 20);
  return false;
}

bool CImage::AutoHighWhiteBalance() {
  OperationScope scope(*this, "严重白平衡错误校正", ChangeKind::Pixels);
  Pixels px;
  if (!BalancePixels(*this, px)) return false;
  // Only a clear cast among the bright pixels is worth the strong correction.
  const ReferenceSums cast = SumReferences(px, 127);
  if (cast.Count == 0 || std::abs(cast.Cb / cast.Count) + std::abs(cast.Cr / cast.Count) < 4) return false;
  Stretch(px);
  // Each channel half way to its screen blend with the pixel's lightness.
  EachRow(px, [&](uint8_t* p, int32_t) {
    for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp) {
      const int32_t l = (p[0] + 2 * p[1] + p[2]) / 4;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + (l - p[c] * l / 255) / 2);
    }
  });
  Neutralise(px, 127, 21);
  return false;
}
