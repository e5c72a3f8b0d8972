#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "image/modes/every_colour_table.h"
#include "image/modes/grey_lanes.h"

// Luminance of a colour in an RGB working space: Y = (G + B + R + 0.000001)^(1/gamma)
// where each channel term is c^gamma x weight from a table, the power taken through the
// natural logarithm and exponential in extended precision.
namespace ModeGray {

// The row forms of one conversion, filled once where it starts (LuminanceMap::FormsAt).
struct GreyForms {
  GreyLaneForms Lanes;
  EveryColourForms EveryColour;
};

struct WorkingSpace {
  double Red, Green, Blue, Gamma;
};

// The weights and gamma of an RgbWorkingSpace code; codes outside 0..4 get sRGB.
const WorkingSpace& WorkingSpaceOf(int32_t standard);

// A monotone step function of the channel sum, looked up without a logarithm: the
// exact sums where the result steps up are found once, then a sum finds its step by a
// bucket of a fine table and one comparison.
class StepTable {
 public:
  // f maps a sum to an integer 0..maxOut and must not decrease; guess(k) is a close
  // estimate of the first sum that gives k.
  template <class F, class G>
  void Build(double maxSum, int32_t maxOut, F&& f, G&& guess);
  bool Usable() const { return !level_.empty(); }

  // The table's arrays for a row loop, which keeps them in registers: byte stores may
  // alias the table itself, so a loop through Map would read them again every pixel.
  struct View {
    const uint8_t* level;
    const double* steps;
    double invWidth;
    // A sum is never negative, so the signed conversion (one instruction) is exact.
    uint8_t Map(double sum) const {
      const uint8_t k = level[int64_t(sum * invWidth)];
      return uint8_t(k + (sum >= steps[k + 1]));
    }
  };
  View Lookup() const { return {level_.data(), steps_.data(), invWidth_}; }
  uint8_t Map(double sum) const { return Lookup().Map(sum); }

 private:
  std::vector<double> steps_;  // steps_[k]: first sum giving k; [0] = -inf, [maxOut + 1] = +inf
  std::vector<uint8_t> level_;
  double invWidth_ = 0;
};

class LuminanceMap {
 public:
  // The map of a working space with every table built, made on first use and kept, so
  // that converting a small image costs no table building.
  static const LuminanceMap& ForPixels(int32_t standard);

  // forPixels builds the tables that make whole images fast; a palette needs none.
  explicit LuminanceMap(int32_t standard, bool forPixels = true);

  double Sum(int32_t r, int32_t g, int32_t b) const { return green_[g] + blue_[b] + red_[r] + 0.000001; }
  long double Luminance(double sum) const;

  // Y rounded to a byte.
  uint8_t Grey(int32_t r, int32_t g, int32_t b) const {
    const double sum = Sum(r, g, b);
    return grey_.Usable() ? grey_.Map(sum) : uint8_t(ExactGrey(sum));
  }
  // A pixel with alpha a composited over white: (round(Y x a) div 256) + 255 - a.
  uint8_t GreyOverWhite(int32_t r, int32_t g, int32_t b, int32_t a) const {
    if (a == 255 && opaqueOverWhite_.Usable()) return opaqueOverWhite_.Map(Sum(r, g, b));
    return a == 0 ? 255 : PartlyTransparentGrey(Sum(r, g, b), a);
  }

  // The grey (and the opaque grey over white) of every colour, at the colour's
  // ColourSlot: made on the pool on first use and kept, 16 MB each; null where the
  // step table cannot serve.
  const uint8_t* GreyOfEveryColour() const;
  const uint8_t* OpaqueOverWhiteOfEveryColour() const;
  // One of those for a picture that would read it: made on the second ask, since one
  // picture alone converts sooner than the table is made; null before.
  const uint8_t* EveryColourOnRepeat(bool overWhite) const;

  // The forms of `level` for this map: the 512-bit rows only where it has their tables.
  // Those take precedence over the tables of every colour (HasLanes); pictures then need
  // no such table.
  GreyForms FormsAt(Simd::Level level) const;
  static bool HasLanes(const GreyForms& forms) { return forms.Lanes.Row24 != nullptr; }

  // Rows of 24-bit (blue, green, red) or 32-bit (blue, green, red, alpha) pixels, through
  // the 512-bit rows, the per-pixel sums or, where given, one of the tables of every
  // colour above.
  void GreyRow24(const GreyForms& forms, const uint8_t* src, int32_t width, uint8_t* dst,
                 const uint8_t* everyColour = nullptr) const;
  void GreyOverWhiteRow32(const GreyForms& forms, const uint8_t* src, int32_t width, uint8_t* dst,
                          const uint8_t* everyColour = nullptr) const;

  // The tables of the 512-bit row loops.
  const GreyLaneTables& LaneTables() const { return *lanes_; }

  // The exact forms the tables reproduce.
  int32_t ExactGrey(double sum) const;
  int32_t ExactGreyOverWhite(double sum, int32_t a) const;

 private:
  uint8_t PartlyTransparentGrey(double sum, int32_t a) const;
  struct ColourTable {
    std::once_flag once;
    std::unique_ptr<uint8_t[]> bytes;
    std::atomic<bool> asked{false};
  };
  const uint8_t* EveryColour(const StepTable& table, ColourTable& colours) const;

  double red_[256], green_[256], blue_[256];
  double gamma_, exponent_;
  StepTable grey_, opaqueOverWhite_;
  std::unique_ptr<GreyLaneTables> lanes_;
  mutable ColourTable greyColours_, overWhiteColours_;
};

}  // namespace ModeGray
