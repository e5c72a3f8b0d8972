/*
 * Computes blended channel values in two ways. Modes that treat each channel alone become a lookup
 * table, which BuildBlendTable fills for all pairs of top and base value. The whole-colour blends
 * instead take a hue from one colour with HueOf, choose a largest component and a spread, and let
 * FromHue rebuild the three channels. That second path is integer arithmetic throughout, so
 * quotients drop their fractions.
 */
#include "image/utility_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/pixel_math.h"
#include "platform/rnd.h"

namespace Utility {

namespace {

// Writes entry(t, b) into every cell of the table.
template <class Entry>
void Fill(std::vector<int32_t>& table, Entry entry) {
  for (int32_t t = 0; t < 256; ++t)
    for (int32_t b = 0; b < 256; ++b) table[size_t(BlendTableIndex(t, b))] = entry(t, b);
}

int32_t Clamp255(int32_t v) { return Clamp(v, 0, 255); }

}  // namespace

void BuildBlendTable(std::vector<int32_t>& table, int32_t blendMode) {
  // The size is settled before the switch because the fills index without a bounds check, up to
  // 255 * 256 + 255 = 65535.
  if (table.size() != size_t(kBlendTableSize)) table.resize(size_t(kBlendTableSize), 0);
  switch (blendMode) {
    case 0: Fill(table, [](int32_t t, int32_t) { return t; }); break;
    case 1:
      platform::Rnd::SeedFromClock();
      // One draw is made per cell, so within one table equal pairs of t and b give the same
      // result.
      Fill(table, [](int32_t t, int32_t b) { return platform::Rnd::Next() > 0.5 ? t : b; });
      break;
    case 3: Fill(table, [](int32_t t, int32_t b) { return std::min(t, b); }); break;
    case 4: Fill(table, [](int32_t t, int32_t b) { return t * b / 255; }); break;
    // For t = 128, b = 200: 127 * 55 / 128 = 54, and 200 - 54 = 146. A small t makes the quotient
    // exceed b, hence the floor at 0.
    case 5:
      // Row t = 0 has no value and keeps what the caller supplied.
      for (int32_t t = 1; t < 256; ++t)
        for (int32_t b = 0; b < 256; ++b)
          table[size_t(BlendTableIndex(t, b))] = std::max(0, b - (255 - t) * (255 - b) / t);
      break;
    case 6: Fill(table, [](int32_t t, int32_t b) { return std::max(0, t + b - 255); }); break;
    case 9: Fill(table, [](int32_t t, int32_t b) { return std::max(t, b); }); break;
    // Needs no clamp: the product term keeps the result within 0 to 255, as in 200 + 200 - 156 =
    // 244.
    case 10: Fill(table, [](int32_t t, int32_t b) { return t + b - t * b / 255; }); break;
    case 11:
      Fill(table, [](int32_t t, int32_t b) {
        // Row 255 would divide by zero.
        if (t == 255) return 255;
        return Clamp255(RoundHalfEven(double(t * b) / (255 - t) + b));
      });
      break;
    case 12: Fill(table, [](int32_t t, int32_t b) { return std::min(255, t + b); }); break;
    case 15:
      Fill(table, [](int32_t t, int32_t b) {
        // The base picks the branch here; case 17 is the same formula with the top value picking
        // it.
        return b < 128 ? t * b / 128 : 255 - (255 - t) * (255 - b) / 128;
      });
      break;
    case 16:
      Fill(table, [](int32_t t, int32_t b) {
        if (t < 128) return b + ((b - b * b / 255) * (2 * t - 255)) / 255;
        // The product is rounded first and then divided as an integer. For t = 255, b = 64: (128 -
        // 64) * 255 / 255 = 64, giving 128.
        return b + RoundHalfEven((16 * std::sqrt(double(b)) - b) * (2 * t - 255)) / 255;
      });
      break;
    case 17:
      Fill(table, [](int32_t t, int32_t b) {
        return t < 128 ? t * b / 128 : 255 - (255 - t) * (255 - b) / 128;
      });
      break;
    case 18:
      Fill(table, [](int32_t t, int32_t b) {
        // Both end rows are fixed first, since each would make one of the divisors below zero.
        if (t == 0) return 0;
        if (t == 255) return 255;
        if (t < 128) return Clamp255(RoundHalfEven(255 - (255 - b) * 255 / (2.0 * t)));
        return Clamp255(RoundHalfEven(b * 255 / (2.0 * (255 - t))));
      });
      break;
    case 19: Fill(table, [](int32_t t, int32_t b) { return Clamp255(b + 2 * t - 255); }); break;
    case 20:
      Fill(table, [](int32_t t, int32_t b) { return t < 128 ? std::min(b, 2 * t) : std::max(b, 2 * t - 256); });
      break;
    case 21: Fill(table, [](int32_t t, int32_t b) { return t + b > 255 ? 255 : 0; }); break;
    case 23: Fill(table, [](int32_t t, int32_t b) { return std::abs(t - b); }); break;
    case 24: Fill(table, [](int32_t t, int32_t b) { return t + b - t * b / 128; }); break;
    case 25: Fill(table, [](int32_t t, int32_t b) { return std::max(0, b - t); }); break;
    case 26:
      Fill(table, [](int32_t t, int32_t b) {
        if (t == 0) return 255;
        return std::min(255, RoundHalfEven(double(b) / t * 255));
      });
      break;
    default: break;
  }
}

namespace {

// A colour's hue as a position h in units of its spread d (0 to 6d, one sextant per
// d), with its largest and smallest components.
struct HuePosition {
  int32_t max, min, d, h;
};

// The largest component picks the pair of sextants, with ties going to red, then green. A red
// maximum with g < b gives a negative position, which is wrapped by 6d: (255, 0, 128) has d = 255
// and h = -128 + 1530 = 1402. A grey gives d = 0 and h = 0.
HuePosition HueOf(int32_t r, int32_t g, int32_t b) {
  HuePosition p;
  p.max = std::max({r, g, b});
  p.min = std::min({r, g, b});
  p.d = p.max - p.min;
  if (r == p.max) p.h = g - b;
  else if (g == p.max) p.h = 2 * p.d + b - r;
  else p.h = 4 * p.d + r - g;
  if (p.h < 0) p.h += 6 * p.d;
  return p;
}

// Builds the colour of hue position h (spread d) with top value v and spread o.
void FromHue(const HuePosition& p, int32_t v, int32_t o, int32_t& r, int32_t& g, int32_t& b) {
  // d must not be 0, so callers handle greys first. In each sextant one channel is v, one is v - o
  // and the third moves between them; the multiples of o cancel the whole sextants already in t /
  // d. With d = 100, h = 150, v = 200, o = 50: t / d = 75 and r = 200 + 50 - 75 = 175.
  const int32_t d = p.d, h = p.h, t = h * o;
  if (h < d) {
    r = v; g = v - o + t / d; b = v - o;
  } else if (h < 2 * d) {
    r = v + o + (-t) / d; g = v; b = v - o;
  } else if (h < 3 * d) {
    r = v - o; g = v; b = v + t / d - 3 * o;
  } else if (h < 4 * d) {
    r = v - o; g = v + (-t) / d + 3 * o; b = v;
  } else if (h < 5 * d) {
    r = v + t / d - 5 * o; g = v - o; b = v;
  } else {
    r = v; g = v - o; b = v + (-t) / d + 5 * o;
  }
}

}  // namespace

void BlendHue(int32_t baseR, int32_t baseG, int32_t baseB, int32_t topR, int32_t topG, int32_t topB,
              int32_t& r, int32_t& g, int32_t& b) {
  const HuePosition top = HueOf(topR, topG, topB);
  const int32_t v = std::max({baseR, baseG, baseB});
  // A grey top has no hue to give, so the result is a grey at the base's largest component.
  if (top.d == 0) {
    r = g = b = v;
    return;
  }
  FromHue(top, v, v - std::min({baseR, baseG, baseB}), r, g, b);
}

void BlendSaturation(int32_t baseR, int32_t baseG, int32_t baseB, int32_t topR, int32_t topG, int32_t topB,
                     int32_t& r, int32_t& g, int32_t& b) {
  const HuePosition base = HueOf(baseR, baseG, baseB);
  const int32_t vt = std::max({topR, topG, topB});
  if (base.d == 0 || vt == 0) {
    r = g = b = base.max;
    return;
  }
  const int32_t mt = std::min({topR, topG, topB});
  // The top's ratio of spread to maximum is scaled to the base's maximum. Base (200, 100, 50) with
  // top (255, 128, 128) gives 127 * 200 / 255 = 99, and the result (200, 134, 101).
  FromHue(base, base.max, (vt - mt) * base.max / vt, r, g, b);
}

void BlendColor(int32_t firstR, int32_t firstG, int32_t firstB, int32_t secondR, int32_t secondG,
                int32_t secondB, int32_t& r, int32_t& g, int32_t& b) {
  const HuePosition first = HueOf(firstR, firstG, firstB);
  const int32_t v = std::max({secondR, secondG, secondB});
  if (first.d == 0) {
    r = g = b = v;
    return;
  }
  // first.max is above 0 here because the spread is not 0. Keeping the ratio d / max keeps the
  // saturation: (200, 100, 50) at v = 100 gets spread 75 and becomes (100, 50, 25).
  FromHue(first, v, v * first.d / first.max, r, g, b);
}

}  // namespace Utility
