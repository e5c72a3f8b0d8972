/*
 * Holds the table of dialog pages and the arithmetic behind them: fitting, memory size, opacity,
 * rotation and the reading of stored numbers. The functions keep no state and depend only on their
 * arguments and the constant table.
 */
#include "dialogs/multi_use/multi_use_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/pixel_math.h"
#include "image/pixel_format.h"

namespace multi_use {

namespace {

constexpr std::array<PageSpec, 6> kPages{{
    {"Fill", Panel::Fill, "填充", 4800, 3700, 222, "FillSetting"},
    {"ChangeToBitMap", Panel::Bitmap, "位图", 4500, 2200, 200, "BitmapSetting"},
    {"Rotate", Panel::Rotate, "旋转", 4750, 1650, 219, "RotatSetting"},
    {"ChangeToIndexMode", Panel::IndexMode, "索引颜色", 5000, 4350, 235, "IndexModeSetting"},
    {"ImageSize", Panel::ImageSize, "图像大小", 6100, 4100, 305, ""},
    {"TrimImage", Panel::Trim, "修整", 4350, 3250, 189, "TrimImage"},
}};

// The nearest 16-bit integer, halves to even, as the fitted side is kept.
int32_t Short(double v) {
  // The inner clamp keeps the value small enough to round into 32 bits, the outer one brings it to
  // 16: 50000 becomes 40000, then 32767.
  return std::clamp(RoundHalfEven(std::clamp(v, -40000.0, 40000.0)), int32_t(std::numeric_limits<int16_t>::min()),
                    int32_t(std::numeric_limits<int16_t>::max()));
}

// Rows end on a 4-byte boundary: 5 gives 8, and 8 stays 8.
uint64_t PadTo4(uint64_t bytes) { return (bytes + 3) / 4 * 4; }

}  // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed; null for an
// unknown key.
const PageSpec* FindPage(const std::string& key) {
  for (const PageSpec& page : kPages)
    if (key == page.Key) return &page;
  return nullptr;
}

// Shrinks to fit and centres, but does not enlarge. For 1024 x 2048 in 512 x 512 the ratios are
// 0.5 and 0.25; the smaller rules, giving 256 x 512 at x 128, y 0.
void GetBestFitInfoEx(int32_t srcWidth, int32_t srcHeight, int32_t destWidth, int32_t destHeight, int32_t& fitX,
                      int32_t& fitY, int32_t& fitWidth, int32_t& fitHeight) {
  if (srcWidth <= destWidth && srcHeight <= destHeight) {
    fitWidth = srcWidth;
    fitHeight = srcHeight;
  } else {
    const double rw = double(destWidth) / srcWidth;
    const double rh = double(destHeight) / srcHeight;
    if (rw < rh) {
      fitWidth = destWidth;
      fitHeight = Short(srcHeight * rw + 0.5);
    } else {
      fitHeight = destHeight;
      fitWidth = Short(srcWidth * rh + 0.5);
    }
  }
  fitX = (destWidth - fitWidth) / 2;
  fitY = (destHeight - fitHeight) / 2;
}

// Example: 5 x 2 at 24 bits has rows of 15 bytes padded to 16, so 32 in all. Empty sizes and other
// formats give 0.
uint64_t ImageSizeBytes(int32_t pixelFormat, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  const uint64_t w = uint64_t(width);
  uint64_t row = 0;
  switch (pixelFormat) {
    case PixelFormat1bppIndexed: row = PadTo4((w + 7) / 8); break;
    case PixelFormat4bppIndexed: row = PadTo4((w + 1) / 2); break;
    case PixelFormat8bppIndexed:
    case PixelFormat8bppGray: row = PadTo4(w); break;
    case PixelFormat16bppRGB555: row = PadTo4(2 * w); break;
    case PixelFormat24bppRGB: row = PadTo4(3 * w); break;
    case PixelFormat32bppARGB: row = 4 * w; break;
    default: return 0;
  }
  return row * uint64_t(height);
}

uint8_t OpacityByte(int32_t percent) {
  // Halves go to the even number: 50% is 127.5 and gives 128, 30% is 76.5 and gives 76.
  return uint8_t(std::clamp(RoundHalfEven(std::clamp(percent, 0, 100) * 255 / 100.0), 0, 255));
}

int32_t DraggedOpacity(int32_t valueAtPress, int32_t pressX, int32_t x, int32_t min, int32_t max) {
  // One step for each 15 pixels, cut toward zero, so 14 pixels either way change nothing. The
  // 64-bit sum cannot overflow before the clamp.
  const int64_t value = int64_t(valueAtPress) + (int64_t(x) - pressX) / 15;
  return int32_t(std::clamp<int64_t>(value, min, max));
}

int32_t RotationAngle(int32_t degrees, bool counterClockwise) {
  // The remainder of a negative angle is negative in C++, hence the added turn: -90 becomes 270,
  // which is returned as 90 when clockwise.
  const int32_t x = ((degrees % 360) + 360) % 360;
  return counterClockwise ? x : (360 - x) % 360;
}

// Accepts an optional sign and digits, nothing else. A number out of range is refused, not
// clamped: "60" for 16 to 48 gives no value, and the caller picks its default.
std::optional<int32_t> StoredNumber(const std::string& text, int32_t min, int32_t max) {
  // Ten characters at most keep the sum well inside 64 bits, so the range test below sees the true
  // value.
  if (text.empty() || text.size() > 10) return std::nullopt;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (text[0] == '-') value = -value;
  if (value < min || value > max) return std::nullopt;
  return int32_t(value);
}

}  // namespace multi_use
