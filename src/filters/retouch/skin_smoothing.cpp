// The Beautify menu's one-step skin smoothing: by the rank of each value among its
// neighbours after a global brightening, or by a high-pass mask of one channel that
// lifts dark detail towards a brightening curve. Both work on the whole image: the menu
// offers them only without a selection.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/retouch/skin_smoothing_lanes.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/selection/cselection.h"
#include "image/utility_pixel.h"

namespace {

// Bytes a pixel by the format's bits; 0 for formats below a byte and for no pixels.
int32_t WholeImageBpp(const CImage& img) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return 0;
  return Utility::GetPixelFormatBits(img.PixelFormat()) / 8;
}

// The brightening curve the high-pass smoothing lifts dark detail towards.
constexpr std::array<uint8_t, 256> kLiftCurve = {
    0,   1,   3,   4,   5,   6,   8,   9,   10,  11,  13,  14,  15,  17,  18,  19,  20,  22,  23,  24,  25,  27,
    28,  29,  30,  32,  33,  34,  35,  37,  38,  39,  40,  42,  43,  44,  45,  47,  48,  49,  50,  52,  53,  54,
    55,  57,  58,  59,  60,  62,  63,  64,  65,  67,  68,  69,  70,  71,  73,  74,  75,  76,  77,  79,  80,  81,
    82,  83,  85,  86,  87,  88,  89,  91,  92,  93,  94,  95,  96,  98,  99,  100, 101, 102, 103, 105, 106, 107,
    108, 109, 110, 111, 113, 114, 115, 116, 117, 118, 119, 120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
    132, 133, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154,
    155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 176, 177, 178, 179, 180, 181, 182, 183, 184, 184, 185, 186, 187, 188, 189, 190, 190, 191, 192, 193, 194,
    195, 195, 196, 197, 198, 199, 200, 200, 201, 202, 203, 204, 204, 205, 206, 207, 208, 208, 209, 210, 211, 212,
    212, 213, 214, 215, 215, 216, 217, 218, 219, 219, 220, 221, 222, 222, 223, 224, 225, 225, 226, 227, 228, 228,
    229, 230, 231, 231, 232, 233, 234, 234, 235, 236, 237, 237, 238, 239, 240, 240, 241, 242, 243, 243, 244, 245,
    246, 246, 247, 248, 248, 249, 250, 251, 251, 252, 253, 254, 254, 255};

// The hard-light blend of a level with itself.
int32_t HardLightSelf(int32_t i) { return i < 128 ? i * i / 128 : 255 - (255 - i) * (255 - i) / 128; }

// Counts of one channel's values in a sliding window, with sixteen coarse bins so that
// the count of values up to v costs at most 31 additions.
struct RankHistogram {
  std::array<int32_t, 256> Fine{};
  std::array<int32_t, 16> Coarse{};
  void Clear() {
    Fine.fill(0);
    Coarse.fill(0);
  }
  void Add(uint8_t v, int32_t d) {
    Fine[v] += d;
    Coarse[v >> 4] += d;
  }
  int32_t CountUpTo(uint8_t v) const {
    int32_t n = 0;
    for (int32_t b = 0; b < (v >> 4); ++b) n += Coarse[size_t(b)];
    for (int32_t i = v & ~15; i <= v; ++i) n += Fine[size_t(i)];
    return n;
  }
};

// The lifted value of one rank count: m = v x cum / n, then v + (v - m) x 26 / 512 up to 255.
inline uint8_t RankLift(int32_t v, int32_t cum, int32_t n) {
  const int32_t m = int32_t(int64_t(v) * cum / n);
  return uint8_t(std::min(255, v + (v - m) * 26 / 512));
}

// One row of the rank smoothing: the window reads `src`, the results go to `dst`.
void RankSmoothRow(const uint8_t* src, uint8_t* dst, int64_t stride, int32_t w, int32_t h, int32_t y, int32_t bpp,
                   int32_t radius) {
  const int32_t channels = std::min(bpp, 3);
  const int32_t y0 = std::max(y - radius, 0), y1 = std::min<int64_t>(int64_t(y) + radius, h - 1);
  RankHistogram hist[3];
  int32_t n = 0;
  auto column = [&](int32_t x, int32_t d) {
    for (int32_t v = y0; v <= y1; ++v) {
      const uint8_t* p = src + int64_t(v) * stride + int64_t(x) * bpp;
      for (int32_t c = 0; c < channels; ++c) hist[c].Add(p[c], d);
    }
    n += d * (y1 - y0 + 1);
  };
  const int32_t firstEnd = int32_t(std::min<int64_t>(radius, w - 1));
  for (int32_t x = 0; x <= firstEnd; ++x) column(x, 1);
  const uint8_t* s = src + int64_t(y) * stride;
  uint8_t* d = dst + int64_t(y) * stride;
  for (int32_t x = 0; x < w; ++x) {
    if (x > 0) {
      if (int64_t(x) - radius - 1 >= 0) column(x - radius - 1, -1);
      if (int64_t(x) + radius < w) column(x + radius, 1);
    }
    for (int32_t c = 0; c < channels; ++c) {
      const uint8_t v = s[int64_t(x) * bpp + c];
      d[int64_t(x) * bpp + c] = RankLift(v, hist[c].CountUpTo(v), n);
    }
  }
}

// For small radii the window is counted directly, 32 bytes at a time, which beats the
// sliding histograms: the counts fit a byte while the window holds at most 225 values.
constexpr int32_t kDirectRadius = 7;

using skinsmooth::kBias;

// One channel byte counted directly over its window clipped to the image.
uint8_t DirectRankByte(const uint8_t* biased, int64_t stride, int32_t w, int32_t h, int32_t x, int32_t y, int32_t c,
                       int32_t bpp, int32_t r) {
  const int32_t y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
  const int32_t x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
  const uint8_t v = biased[int64_t(y) * stride + int64_t(x) * bpp + c] ^ kBias;
  int32_t cum = 0;
  for (int32_t wy = y0; wy <= y1; ++wy) {
    const uint8_t* row = biased + int64_t(wy) * stride + c;
    for (int32_t wx = x0; wx <= x1; ++wx) cum += (row[int64_t(wx) * bpp] ^ kBias) <= v;
  }
  return RankLift(v, cum, (y1 - y0 + 1) * (x1 - x0 + 1));
}

}  // namespace

skinsmooth::SkinForms skinsmooth::SkinFormsAt(Simd::Level level) {
  SkinForms forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) forms.RankRowWide = DirectRankRowWide;
#else
  (void)level;
#endif
  return forms;
}

void skinsmooth::DirectRankRow(const SkinForms& forms, const uint8_t* biased, uint8_t* dst, int64_t stride, int32_t w,
                               int32_t h, int32_t y, int32_t bpp, int32_t r) {
  const int32_t channels = std::min(bpp, 3);
  const int32_t plainFrom = std::min(r, w), plainTo = std::max(w - r, plainFrom);
  uint8_t* d = dst + int64_t(y) * stride;
  auto pixels = [&](int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x)
      for (int32_t c = 0; c < channels; ++c) d[int64_t(x) * bpp + c] = DirectRankByte(biased, stride, w, h, x, y, c, bpp, r);
  };
  pixels(0, plainFrom);
  int64_t j = int64_t(plainFrom) * bpp;
  if (forms.RankRowWide) j = forms.RankRowWide(biased, dst, stride, h, y, bpp, r, j, int64_t(plainTo) * bpp);
  // The rest of the plain columns from the pixel the lanes stopped in.
  pixels(int32_t(j / bpp), w);
}

namespace {

// The brightening of one row through the table, and the row's copy with every byte
// flipped by `bias`. Byte stores may alias anything; the pointers say they do not, so
// nothing is reloaded per byte.
void LiftRow(uint8_t* __restrict p, uint8_t* __restrict q, int64_t stride, int32_t w, int32_t bpp,
             const uint8_t* __restrict lift, uint8_t bias) {
  const int32_t channels = std::min(bpp, 3);
  if (channels == bpp) {
    const int64_t bytes = int64_t(w) * bpp;
    for (int64_t i = 0; i < bytes; ++i) p[i] = lift[p[i]];
  } else {
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < channels; ++c) p[int64_t(x) * bpp + c] = lift[p[int64_t(x) * bpp + c]];
  }
  for (int64_t i = 0; i < stride; ++i) q[i] = p[i] ^ bias;
}

}  // namespace

bool CImage::SmoothSkinByReduceNosie(int32_t& radius) {
  CImage& img = *this;
  // The copy the windows read is had before the brightening writes a pixel.
  return RunInScope(img, "磨皮", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t bpp = WholeImageBpp(img);
    if (bpp == 0) return true;
    const int32_t w = img.Width(), h = img.Height();
    // A window never reaches past the image, so a larger radius is the same as the image's size.
    const int32_t r = std::clamp(radius, 0, std::max(w, h));
    uint8_t lift[256];
    for (int32_t v = 0; v < 256; ++v)
      lift[v] = uint8_t(RoundHalfEven((v - double(v * v) / 255.0) * 20.0 / 100.0 + v));
    uint8_t* bits = img.Pointer();
    const int64_t stride = img.Stride();
    const skinsmooth::SkinForms forms = skinsmooth::SkinFormsAt(Simd::Active());
    const bool direct = forms.RankRowWide && r <= kDirectRadius && bpp <= 4;
    // The brightening, and the copy the windows read (biased for the direct count).
    const uint8_t bias = direct ? kBias : 0;
    ScratchBytes copy(size_t(stride * h));
    ForEachRowBand(h, 2 * stride, [&](int32_t first, int32_t end) {
      for (int32_t y = first; y < end; ++y) {
        LiftRow(bits + int64_t(y) * stride, copy.data() + int64_t(y) * stride, stride, w, bpp, lift, bias);
      }
    });
    // Each row builds its window afresh, so the rows run in bands with the same bytes.
    ForEachRowBand(h, int64_t(stride) * (2 * int64_t(r) + 1), [&](int32_t first, int32_t end) {
      for (int32_t y = first; y < end; ++y) {
        if (direct) skinsmooth::DirectRankRow(forms, copy.data(), bits, stride, w, h, y, bpp, r);
        else RankSmoothRow(copy.data(), bits, stride, w, h, y, bpp, r);
      }
    });
    return true;
  });
}

bool CImage::SmoothSkinByHighPass(int32_t& radius, int32_t& useChannel) {
  CImage& img = *this;
  // The detail plane is made whole before the picture is written; a failure inside its
  // filters reaches this frame, which refuses the smoothing.
  constexpr const char* kCaption = FilterCaption("SmoothSkinByHighPass", CaptionAt::Operation);
  return RunInScope(img, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t bpp = WholeImageBpp(img);
    if (bpp == 0) return true;
    const int32_t w = img.Width(), h = img.Height();
    // A channel the pixel does not have is read as its last byte.
    const int32_t channel = std::clamp(useChannel, 0, std::min(bpp, 3) - 1);
    CSelection whole;
    CImage detail;
    if (!detail.CreateNewImage(w, h, 8, 0)) throw std::bad_alloc();
    detail.SetSelection(&whole);
    const InnerCallScope inner(detail);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* s = img.Pointer() + int64_t(y) * img.Stride() + channel;
      uint8_t* g = detail.Pointer() + int64_t(y) * detail.Stride();
      for (int32_t x = 0; x < w; ++x, s += bpp) g[x] = *s;
    }
    detail.HighPass(radius);
    detail.MinFilters(1, 1);
    // The hard light of the detail with itself, three times over; then its inverse is the
    // weight towards the curve.
    uint8_t weight[256];
    for (int32_t g = 0; g < 256; ++g) weight[g] = uint8_t(255 - HardLightSelf(HardLightSelf(HardLightSelf(g))));
    const int32_t channels = std::min(bpp, 3);
    ForEachRowBand(h, int64_t(img.Stride()), [&](int32_t first, int32_t end) {
      for (int32_t y = first; y < end; ++y) {
        uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
        const uint8_t* g = detail.Pointer() + int64_t(y) * detail.Stride();
        for (int32_t x = 0; x < w; ++x, p += bpp) {
          const int32_t d = weight[g[x]];
          for (int32_t c = 0; c < channels; ++c) p[c] = uint8_t(p[c] + (kLiftCurve[p[c]] - p[c]) * d / 255);
        }
      }
    });
    detail.SetSelection(nullptr);
    return true;
  });
}

bool CImage::FastWhite(int32_t& /*radius*/) {
  CImage& img = *this;
  OperationScope scope(img, "美白", ChangeKind::Pixels);
  const int32_t bpp = WholeImageBpp(img);
  if (bpp < 3) return true;
  ForEachRowBand(img.Height(), int64_t(img.Stride()), [&](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y) {
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < img.Width(); ++x, p += bpp) {
        const int32_t l = (p[0] + 2 * p[1] + p[2]) / 4;
        for (int32_t c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + (l - l * p[c] / 255) / 2);
      }
    }
  });
  return true;
}
