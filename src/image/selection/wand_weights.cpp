/*
 * Turns a tolerance into a table of mask bytes by colour distance, and weighs pixels against one
 * seed with it. MakeWeights comes first; PixelWeights then refers to that table, keeps the seed's
 * bytes and finds where the leading 255s end and the closing 0s begin. Row lets the wide lanes do
 * the front of a row where the level allows, and At finishes the rest, so both must give equal
 * bytes.
 */
#include "image/selection/wand_weights.h"

#include <algorithm>
#include <cstdlib>

#include "base/pixel_math.h"
#include "base/simd.h"
#include "image/selection/wand_weights_lanes.h"

namespace wand {

WeightTable MakeWeights(int32_t t, bool antiAlias) {
  WeightTable w{};
  const int32_t soft = RoundHalfEven(1.5 * t);
  for (int32_t d = 0; d < int32_t(w.size()); ++d) {
    if (!antiAlias || t < 1) {
      w[size_t(d)] = d <= t ? 255 : 0;
    } else if (d >= soft) {
      w[size_t(d)] = 0;
    } else if (d <= t) {
      w[size_t(d)] = 255;
    } else {
      // Falls towards 0 at 1.5 x T; very wide tolerances could reach 0 before the limit.
      const int64_t v = 768 - (int64_t(512) * d) / t;
      // With t = 32 the limit is 48, and distance 40 gives 768 - 640 = 128.
      w[size_t(d)] = uint8_t(std::clamp<int64_t>(v, 0, 255));
    }
  }
  return w;
}

namespace {

inline int32_t ChannelDistance(int32_t dr, int32_t dg, int32_t db) {
  // Differences of 10, -5 and 3 give 15. The extremes are 255 and -255, so 510 is the largest
  // index.
  return std::max({0, dr, dg, db}) - std::min({0, dr, dg, db});
}

}  // namespace

PixelWeights::PixelWeights(const WeightTable& table, int32_t bytesPerPixel, const uint8_t* seed, Simd::Level level)
    : table_(table), bytes_(bytesPerPixel) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) rowFront_ = RowFrontWide;
#endif
  (void)level;
  b0_ = seed[0];
  g0_ = bytes_ > 1 ? seed[1] : 0;
  r0_ = bytes_ > 1 ? seed[2] : 0;
  a0_ = bytes_ == 4 ? seed[3] : 0;
  full_ = -1;
  while (full_ + 1 < int32_t(table.size()) && table[size_t(full_ + 1)] == 255) ++full_;
  none_ = int32_t(table.size());
  while (none_ > 0 && table[size_t(none_ - 1)] == 0) --none_;
}

uint8_t PixelWeights::At(const uint8_t* p) const {
  if (bytes_ == 1) return table_[size_t(std::abs(p[0] - b0_))];
  if (bytes_ == 4) {
    const int32_t a = p[3];
    // A clear pixel's colour bytes are ignored: it matches a clear seed fully and an opaque one
    // not at all.
    if (a == 0) return a0_ != 0 ? 0 : table_[0];
    if (a0_ == 0) return table_[size_t(a)];
  }
  return table_[size_t(ChannelDistance(p[2] - r0_, p[1] - g0_, p[0] - b0_))];
}

int32_t PixelWeights::RowFrontWide(const PixelWeights& w, const uint8_t* p, int32_t n, uint8_t* out) {
#ifdef TL_HAVE_LANES
  return RowWide(w, {w.bytes_, w.b0_, w.g0_, w.r0_, w.a0_, w.full_, w.none_}, p, n, out);
#else
  (void)w, (void)p, (void)n, (void)out;
  return 0;
#endif
}

void PixelWeights::Row(const uint8_t* p, int32_t n, uint8_t* out) const {
  int32_t i = rowFront_ ? rowFront_(*this, p, n, out) : 0;
  for (const uint8_t* q = p + int64_t(i) * bytes_; i < n; ++i, q += bytes_) out[i] = At(q);
}

}  // namespace wand
