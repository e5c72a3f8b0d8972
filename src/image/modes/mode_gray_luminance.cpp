#include "image/modes/mode_gray_luminance.h"

#include <bit>
#include <cmath>
#include <limits>

#include "image/modes/every_colour_table.h"
#include "image/ops/thread_pool.h"

namespace ModeGray {

namespace {

const WorkingSpace kSpaces[5] = {
    {0.2126, 0.7152, 0.0722, 2.2},   // sRGB IEC61966-2.1
    {0.2973, 0.6274, 0.0753, 2.2},   // Adobe RGB (1998)
    {0.2446, 0.672, 0.0833, 1.8},    // Apple RGB
    {0.275, 0.6581, 0.067, 1.8},     // ColorMatch RGB
    {0.2229, 0.7175, 0.0595, 2.2},   // KODAK DC Series Digital Camera
};

// A table of more buckets than this would cost more to fill than it saves.
constexpr size_t kMaxBuckets = size_t(1) << 20;

// The first sum in [lo, hi] with f(sum) >= k, given f(lo) < k <= f(hi). Positive
// doubles order like their bit patterns, so halving the pattern range finds the exact
// double.
template <class F>
double FirstSumReaching(double lo, double hi, int32_t k, F& f) {
  uint64_t a = std::bit_cast<uint64_t>(lo), b = std::bit_cast<uint64_t>(hi);
  while (b - a > 1) {
    const uint64_t m = a + (b - a) / 2;
    if (f(std::bit_cast<double>(m)) >= k) b = m; else a = m;
  }
  return std::bit_cast<double>(b);
}

}  // namespace

const WorkingSpace& WorkingSpaceOf(int32_t standard) {
  return kSpaces[(standard >= 0 && standard <= 4) ? standard : 0];
}

template <class F, class G>
void StepTable::Build(double maxSum, int32_t maxOut, F&& f, G&& guess) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  steps_.assign(size_t(maxOut) + 2, inf);
  steps_[0] = -inf;
  level_.clear();
  const int32_t top = f(maxSum);
  for (int32_t k = 1; k <= maxOut && k <= top; ++k) {
    double lo = 0, hi = maxSum;
    const double g = guess(k);
    if (g > 0 && g < maxSum) {
      const double gl = g * (1 - 1e-9), gh = std::fmin(g * (1 + 1e-9), maxSum);
      if (f(gl) < k && f(gh) >= k) { lo = gl; hi = gh; }
    }
    steps_[k] = FirstSumReaching(lo, hi, k, f);
  }
  // Buckets narrower than the closest two steps hold at most one step each, with a
  // margin below every bucket for the rounding of sum x invWidth.
  double minGap = inf;
  for (int32_t k = 2; k <= maxOut && steps_[k] < inf; ++k) minGap = std::fmin(minGap, steps_[k] - steps_[k - 1]);
  if (!(minGap > 0)) return;
  const double width = minGap == inf ? maxSum + 1 : 0.75 * minGap;
  const size_t buckets = size_t(maxSum / width) + 2;
  if (buckets > kMaxBuckets) return;
  invWidth_ = 1.0 / width;
  level_.resize(buckets);
  int32_t k = 0;
  for (size_t i = 0; i < buckets; ++i) {
    const double below = (double(i) - 0.05) * width;
    while (k <= maxOut && steps_[k + 1] < below) ++k;
    level_[i] = uint8_t(k);
  }
}

LuminanceMap::LuminanceMap(int32_t standard, bool forPixels) {
  const WorkingSpace& s = WorkingSpaceOf(standard);
  gamma_ = s.Gamma;
  exponent_ = 1.0 / s.Gamma;
  for (int c = 0; c < 256; ++c) {
    const double p = std::pow(double(c), s.Gamma);
    red_[c] = p * s.Red;
    green_[c] = p * s.Green;
    blue_[c] = p * s.Blue;
  }
  if (!forPixels) return;
  const double maxSum = Sum(255, 255, 255);
  grey_.Build(maxSum, 255, [this](double sum) { return ExactGrey(sum); },
              [this](int32_t k) { return std::pow(k - 0.5, gamma_); });
  opaqueOverWhite_.Build(maxSum, 254, [this](double sum) { return ExactGreyOverWhite(sum, 255); },
                         [this](int32_t k) { return std::pow((256.0 * k - 0.5) / 255.0, gamma_); });
  if (grey_.Usable() && opaqueOverWhite_.Usable()) lanes_ = std::make_unique<GreyLaneTables>(red_, green_, blue_, gamma_);
}

const LuminanceMap& LuminanceMap::ForPixels(int32_t standard) {
  static std::once_flag once[5];
  static std::unique_ptr<LuminanceMap> maps[5];
  const size_t i = size_t((standard >= 0 && standard <= 4) ? standard : 0);
  std::call_once(once[i], [i] { maps[i] = std::make_unique<LuminanceMap>(int32_t(i)); });
  return *maps[i];
}

long double LuminanceMap::Luminance(double sum) const {
  return expl(logl((long double)sum) * (long double)exponent_);
}

int32_t LuminanceMap::ExactGrey(double sum) const { return int32_t(nearbyintl(Luminance(sum))); }

int32_t LuminanceMap::ExactGreyOverWhite(double sum, int32_t a) const {
  const int64_t p = int64_t(nearbyintl(Luminance(sum) * a));
  return int32_t(p / 256) + 255 - a;
}

const uint8_t* LuminanceMap::EveryColour(const StepTable& table, ColourTable& colours) const {
  std::call_once(colours.once, [&] {
    if (!table.Usable()) return;
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(kEveryColour);
    const StepTable::View lookup = table.Lookup();
    uint8_t* out = bytes.get();
    // The slots of blue alone, which join those of red and green by a bitwise or.
    uint32_t blueSlot[256];
    for (uint32_t b = 0; b < 256; ++b) blueSlot[b] = ColourSlot(b);
    // Each entry is the step table's own answer; the entries of a row of blue depend on
    // nothing before them, so their look-ups overlap.
    ThreadPool::Run(256, [&](int32_t r) {
      const StepTable::View t = lookup;
      const double* blue = blue_;
      for (int32_t g = 0; g < 256; ++g) {
        uint8_t* row = out + ColourSlot(uint32_t(r) << 16 | uint32_t(g) << 8);
        const double green = green_[g], red = red_[r];
        for (int32_t b = 0; b < 256; ++b) row[blueSlot[b]] = t.Map(green + blue[b] + red + 0.000001);
      }
    });
    colours.bytes = std::move(bytes);
  });
  return colours.bytes.get();
}

const uint8_t* LuminanceMap::GreyOfEveryColour() const { return EveryColour(grey_, greyColours_); }

const uint8_t* LuminanceMap::OpaqueOverWhiteOfEveryColour() const {
  return EveryColour(opaqueOverWhite_, overWhiteColours_);
}

const uint8_t* LuminanceMap::EveryColourOnRepeat(bool overWhite) const {
  ColourTable& colours = overWhite ? overWhiteColours_ : greyColours_;
  if (!colours.asked.exchange(true)) return nullptr;
  return EveryColour(overWhite ? opaqueOverWhite_ : grey_, colours);
}

GreyForms LuminanceMap::FormsAt(Simd::Level level) const {
  return {lanes_ ? GreyLaneFormsAt(level) : GreyLaneForms{}, EveryColourFormsAt(level)};
}

void LuminanceMap::GreyRow24(const GreyForms& forms, const uint8_t* s, int32_t width, uint8_t* d,
                             const uint8_t* everyColour) const {
  if (forms.Lanes.Row24) return forms.Lanes.Row24(*this, s, width, d);
  if (everyColour) return EveryColourRow24(forms.EveryColour, everyColour, s, width, d);
  if (!grey_.Usable()) {
    for (int32_t x = 0; x < width; ++x, s += 3) d[x] = uint8_t(ExactGrey(Sum(s[2], s[1], s[0])));
    return;
  }
  const StepTable::View t = grey_.Lookup();
  const double *red = red_, *green = green_, *blue = blue_;
  for (int32_t x = 0; x < width; ++x, s += 3) d[x] = t.Map(green[s[1]] + blue[s[0]] + red[s[2]] + 0.000001);
}

void LuminanceMap::GreyOverWhiteRow32(const GreyForms& forms, const uint8_t* s, int32_t width, uint8_t* d,
                                      const uint8_t* everyColour) const {
  if (forms.Lanes.OverWhiteRow32) return forms.Lanes.OverWhiteRow32(*this, s, width, d);
  if (everyColour) {
    if (EveryColourRow32(forms.EveryColour, everyColour, s, width, d)) return;
    for (int32_t x = 0; x < width; ++x, s += 4)
      if (s[3] != 255) d[x] = GreyOverWhite(s[2], s[1], s[0], s[3]);
    return;
  }
  if (!opaqueOverWhite_.Usable()) {
    for (int32_t x = 0; x < width; ++x, s += 4) d[x] = GreyOverWhite(s[2], s[1], s[0], s[3]);
    return;
  }
  const StepTable::View t = opaqueOverWhite_.Lookup();
  const double *red = red_, *green = green_, *blue = blue_;
  for (int32_t x = 0; x < width; ++x, s += 4)
    d[x] = s[3] == 255 ? t.Map(green[s[1]] + blue[s[0]] + red[s[2]] + 0.000001) : GreyOverWhite(s[2], s[1], s[0], s[3]);
}

uint8_t LuminanceMap::PartlyTransparentGrey(double sum, int32_t a) const {
  // A double power is within 1e-9 of the extended one; only a product that close to a
  // half needs the extended precision to round the same way.
  const double p = std::pow(sum, exponent_) * a;
  if (std::fabs(p - std::floor(p) - 0.5) < 1e-6) return uint8_t(ExactGreyOverWhite(sum, a));
  return uint8_t(int32_t(std::nearbyint(p)) / 256 + 255 - a);
}

}  // namespace ModeGray
