#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "image/cimage.h"

// What every binarisation shares: the working area is the selected rectangles, read as
// one byte per pixel; statistics count every pixel of them whatever its mask byte; the
// two-level result is blended into the pixel by its mask byte.
namespace binarise {

struct GreyHistogram {
  std::array<int64_t, 256> Count{};
  int64_t N = 0;
  int32_t Min = 255, Max = 0;
};

GreyHistogram HistogramOfWorkingArea(const CImage& img);

// The two blends of a partly selected pixel p with mask byte m. Toggle: p - p*m/255,
// plus m when white. Toward: p - p*m/255 when black, p + (255 - p)*m/255 when white.
// They differ by at most one; each method keeps the one its users know.
enum class WhiteForm { Toggle, Toward };

inline uint8_t WriteBack(int32_t p, int32_t m, bool white, WhiteForm form) {
  if (!white) return uint8_t(p - p * m / 255);
  if (form == WhiteForm::Toggle) return uint8_t(p - p * m / 255 + m);
  return uint8_t(p + (255 - p) * m / 255);
}

// Writes every working-area pixel white when white[level], black otherwise, with the
// toggle blend.
void WriteByLevel(CImage& img, const std::array<bool, 256>& white);
// The same for "level above t".
void WriteAbove(CImage& img, int32_t t);

// " /阈值:" followed by t.
std::string ThresholdInfo(int32_t t);

// The bounding box of the selected rectangles, clipped to the image.
platform::Rect WorkingBox(const CImage& img);

}  // namespace binarise
