#include <algorithm>
#include <cmath>

#include "adjust/auto_options.h"
#include "adjust/tone_counts.h"
#include "adjust/tone_walk.h"
#include "image/ops/operation_frame.h"
#include "image/utility_color.h"

namespace {

// The limits of one channel: its levels table reads them in this order.
struct Limits {
  int32_t* Low;
  int32_t* Middle;
  int32_t* High;
  int32_t* OutputMin;
  int32_t* OutputMax;
};

// The cut points of one histogram; a limit no value reaches keeps what it holds.
void SearchHistogram(const std::array<int64_t, 256>& h, double lowCut, double highCut, int32_t& low,
                     int32_t& high) {
  int64_t n = 0;
  for (int64_t v : h) n += v;
  const double lowAt = lowCut * double(n) / 100, highAt = (100 - highCut) * double(n) / 100;
  bool lowFound = false, highFound = false;
  int64_t c = 0;
  for (int32_t i = 0; i < 256 && !(lowFound && highFound); ++i) {
    c += h[size_t(i)];
    if (!lowFound && double(c) > lowAt) low = i, lowFound = true;
    if (!highFound && double(c) > highAt) high = i, highFound = true;
  }
}

// A real limit as a whole number within 0..255 (so that no value of an unusual start
// limit reaches an integer conversion out of range).
int32_t LimitOf(double v) { return int32_t(Clamp(v, 0.0, 255.0)); }

// The highlight target of one channel: its output maximum and its new high. A high of
// 0 (nothing counted, or a cut that no value reaches) has nothing to scale: the output
// maximum is the target itself and the high stays.
void ApplyHighlight(int32_t h, int32_t& high, int32_t& outputMax) {
  if (high == 0) {
    outputMax = h;
    return;
  }
  outputMax = std::min(255, RoundHalfEven(Clamp(double(h) / high * 255, -1e9, 1e9)));
  if (h == 0) h = 1;
  high = LimitOf(std::floor(double(high) * 255 / h));
}

// The shadow target of one channel: its output minimum and its new low. A low of 255
// (every value white) leaves no room above it: the output minimum is 0 and the low
// stays. The new low rounds twice, as the table has always been made.
void ApplyShadow(int32_t s, int32_t& low, int32_t& outputMin) {
  if (low == 255) {
    outputMin = 0;
    return;
  }
  outputMin = LimitOf(std::floor((double(s) - low) * 255 / (255.0 - low)));
  if (s == 255) s = 0;
  low = std::max(0, RoundHalfEven(Clamp((double(low) - s) * 255 / (255.0 - s) + 0.5, -1.0, 255.0)));
}

bool RunAuto(CImage& img, const char* caption, int32_t method) {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) {
    InnerCallScope inner(img);
    const AutoOptions o = ReadAutoOptions();
    int32_t v[15] = {};
    img.GetAutoPara(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
                    o.ShadowColor, o.MiddleColor, o.HighLightCoor, o.LowCut, o.HighCut, o.FindDeepAndLow, method);
    ToneTable tables[3];
    for (int c = 0; c < 3; ++c) {
      const int32_t low = v[c * 3], middle = v[c * 3 + 1], high = v[c * 3 + 2];
      // A channel without spread (flat, or nothing counted) keeps its tones.
      tables[c] = low < high ? CImage::GetAdjustLevelArray(low, middle, high, v[9 + c * 2], v[10 + c * 2], 0, 255)
                             : IdentityTable();
    }
    img.Curve(tables[0], tables[1], tables[2]);
    return true;
  });
}

}  // namespace

void CImage::GetAutoPara(int32_t& redLow, int32_t& redMiddle, int32_t& redHigh, int32_t& greenLow,
                         int32_t& greenMiddle, int32_t& greenHigh, int32_t& blueLow, int32_t& blueMiddle,
                         int32_t& blueHigh, int32_t& redOutputMin, int32_t& redOutputMax, int32_t& greenOutputMin,
                         int32_t& greenOutputMax, int32_t& blueOutputMin, int32_t& blueOutputMax,
                         const COLORREF& shadow, const COLORREF& /*middle*/, const COLORREF& highlight,
                         const double& lowCut, const double& highCut, const bool& /*paraMiddle*/,
                         const int32_t& method) const {
  const Limits channels[3] = {{&redLow, &redMiddle, &redHigh, &redOutputMin, &redOutputMax},
                              {&greenLow, &greenMiddle, &greenHigh, &greenOutputMin, &greenOutputMax},
                              {&blueLow, &blueMiddle, &blueHigh, &blueOutputMin, &blueOutputMax}};
  const ToneCounts counts = CountTones(*this, false);
  if (method == AutoLevelsMethod::Luminance || PixelFormat() == PixelFormat8bppGray) {
    int32_t low = redLow, high = redHigh;
    SearchHistogram(counts.Luma, lowCut, highCut, low, high);
    for (const Limits& l : channels) *l.Low = low, *l.High = high;
  } else {
    SearchHistogram(counts.Red, lowCut, highCut, redLow, redHigh);
    SearchHistogram(counts.Green, lowCut, highCut, greenLow, greenHigh);
    SearchHistogram(counts.Blue, lowCut, highCut, blueLow, blueHigh);
  }
  if (method == AutoLevelsMethod::CommonLimits) {
    const int32_t low = std::min({redLow, greenLow, blueLow}), high = std::max({redHigh, greenHigh, blueHigh});
    for (const Limits& l : channels) *l.Low = low, *l.High = high;
  }
  for (const Limits& l : channels) *l.Middle = int32_t((int64_t(*l.Low) + *l.High) / 2);

  // A colour the store cannot split (negative) leaves the default target: black
  // shadows, white highlights.
  int32_t target[3] = {255, 255, 255};
  Utility::SplitRgb(highlight, target[0], target[1], target[2]);
  for (int c = 0; c < 3; ++c) ApplyHighlight(target[c], *channels[c].High, *channels[c].OutputMax);
  int32_t shade[3] = {0, 0, 0};
  Utility::SplitRgb(shadow, shade[0], shade[1], shade[2]);
  for (int c = 0; c < 3; ++c) ApplyShadow(shade[c], *channels[c].Low, *channels[c].OutputMin);
}

bool CImage::AutoLevel() { return RunAuto(*this, "自动色阶", AutoLevelsMethod::PerChannel); }
bool CImage::AutoContrast() { return RunAuto(*this, "自动对比度", AutoLevelsMethod::CommonLimits); }
bool CImage::AutoColor() { return RunAuto(*this, "自动颜色", AutoLevelsMethod::Luminance); }
