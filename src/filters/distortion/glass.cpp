// Rippled glass: each pixel of the selected rectangles takes a whole pixel of a plain
// copy of the image. A pair of table entries decides whether it comes from across, from
// up or down, both or neither; how far is SampleX sin(x) columns and SampleY cos(y) rows
// (x and y in radians), nearest with halves to even, held to the image. No interpolation:
// the bytes are copied, alpha with the colour, and blended in by the mask.
//
// Draws, all before the first pixel: 10001, table[k] = round(r) for k = 0 .. 10000, so
// 0 or 1 (0.5 goes to 0). The walk of all rectangles in order reads the pair (table[i],
// table[i + 1]) for i = 0, 2, .. 9998 and starts over, one pair a pixel; entry 10000 is
// never read. A row's first pair follows from the pixels walked before it, so the rows
// run in bands with the bytes of one walk in order.
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/result_rows.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr const char* kCaption = FilterCaption("LookThroughGlass", CaptionAt::Operation);
constexpr int32_t kTableSize = 10001;
constexpr int64_t kPairs = 5000;  // pixels before the walk reads the table again

// Where each column (or row) i reads when its entry is 1: nearest(sample wave(i) + i),
// held to 0 .. size - 1 (in floating point first, so that no sample overflows).
template <class Wave>
std::vector<int32_t> MovedTo(int32_t size, int32_t sample, Wave wave) {
  std::vector<int32_t> to(static_cast<size_t>(size));
  for (int32_t i = 0; i < size; ++i) {
    const double v = Clamp(double(sample) * wave(double(i)) + i, -1.0, double(size));
    to[size_t(i)] = Clamp(RoundHalfEven(v), 0, size - 1);
  }
  return to;
}

struct Glass {
  std::vector<uint8_t> Table;
  ScratchBytes Copy;
  std::vector<int32_t> ToX, ToY;
  int64_t Stride = 0;
};

template <int kBpp>
void LookThrough(CImage& img, const Glass& g) {
  ResultRows::BlendCounted(img, kBpp, [&](int32_t y, int32_t x0, int32_t x1, int64_t walked, uint8_t* out) {
    size_t i = size_t(walked % kPairs) * 2;
    const uint8_t* rowOfY = g.Copy.data() + int64_t(g.ToY[size_t(y)]) * g.Stride;
    const uint8_t* rowAtY = g.Copy.data() + int64_t(y) * g.Stride;
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      const int32_t sx = g.Table[i] ? g.ToX[size_t(x)] : x;
      const uint8_t* row = g.Table[i + 1] ? rowOfY : rowAtY;
      i = i + 2 == size_t(2 * kPairs) ? 0 : i + 2;
      std::memcpy(out, row + int64_t(sx) * kBpp, kBpp);
    }
  });
}

}  // namespace

bool CImage::LookThroughGlass(int32_t sampleX, int32_t sampleY) {
  return RunFilter(*this, kCaption, [&] {
    Glass g;
    g.Table.resize(kTableSize);
    for (uint8_t& t : g.Table) t = uint8_t(RoundHalfEven(platform::Rnd::Next()));
    const int32_t bpp = WholeBytesPerPixel(*this);
    if (bpp == 0) return true;
    g.ToX = MovedTo(Width(), sampleX, [](double x) { return std::sin(x); });
    g.ToY = MovedTo(Height(), sampleY, [](double y) { return std::cos(y); });
    g.Stride = Stride();
    g.Copy.Assign(Pointer(), Pointer() + int64_t(Stride()) * Height());
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { LookThrough<kBpp>(*this, g); });
    return true;
  });
}
