// Neon glow: the derivative-of-Gaussian response of every colour channel down the
// columns and along the rows of the work box, the positive parts of the two combined as
// a gradient magnitude and amplified. Lines end at the box; alpha is left alone.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "filters/scratch_bytes.h"
#include "filters/stylize/deriche.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

namespace {

constexpr const char* kCaption = FilterCaption("Neon", CaptionAt::Operation);
// Beyond this the glow is wider than any image, and the recursion's poles come so near
// 1 that doubles no longer resolve them.
constexpr int32_t kMaxRadius = 1000;
// Columns filtered together: bytes of the box's rows.
constexpr int32_t kStripBytes = 64;
// Rows filtered together along the rows.
constexpr int32_t kRowGroup = 16;

// Column responses of the box into `vertical` (box rows of boxBytes bytes).
void ColumnPass(const CImage& img, const platform::Rect& box, int32_t bpp, const DericheForms& forms,
                const DericheCoefficients& k, uint8_t* vertical) {
  const int32_t rows = box.Bottom - box.Top + 1;
  const int32_t boxBytes = (box.Right - box.Left + 1) * bpp;
  const int32_t strips = (boxBytes + kStripBytes - 1) / kStripBytes;
  const uint8_t* first = img.Pointer() + int64_t(box.Top) * img.Stride() + int64_t(box.Left) * bpp;
  ForEachRowBand(strips, int64_t(rows) * kStripBytes * 8, [&](int32_t s0, int32_t s1) {
    thread_local std::vector<double> p, q;
    thread_local std::vector<uint8_t> out;
    for (int32_t s = s0; s < s1; ++s) {
      const int32_t l0 = s * kStripBytes, lanes = std::min(kStripBytes, boxBytes - l0);
      // Work space the recursions write before they read it.
      p.resize(size_t(rows) * size_t(lanes));
      q.resize(size_t(kDericheWorkRows) * size_t(lanes));
      out.resize(size_t(rows) * size_t(lanes));
      DericheLines(forms, k, first + l0, img.Stride(), lanes, rows, p.data(), q.data(), out.data());
      for (int32_t t = 0; t < rows; ++t)
        std::copy_n(out.data() + int64_t(t) * lanes, lanes, vertical + int64_t(t) * boxBytes + l0);
    }
  });
}

// The glow of every pair of responses, down (high byte of the index) and along (low
// byte): a table, as a pixel's glow depends on its two responses alone.
std::vector<uint8_t> GlowTable(double gain) {
  std::vector<uint8_t> glows(65536);
  ThreadPool::Run(16, [&](int32_t band) {
    for (int32_t v = band * 16; v < band * 16 + 16; ++v)
      for (int32_t h = 0; h < 256; ++h) {
        const double glow = std::sqrt(double(v * v + h * h)) * gain;
        glows[size_t(v << 8 | h)] = glow >= 255 ? 255 : (glow <= 0 ? 0 : uint8_t(RoundHalfEvenSmall(glow)));
      }
  });
  return glows;
}

}  // namespace

bool CImage::Neon(int32_t radius, int32_t amount) {
  return RunPixelFilter(*this, kCaption, [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const DericheCoefficients k = GetDericheCoefficients(DericheSigma(Clamp(radius, 0, kMaxRadius)));
    const DericheForms forms = DericheFormsAt(Simd::Active());
    const double gain = double(amount) * 9.0 / 100.0 + 1.0;
    const int32_t width = box.Right - box.Left + 1, boxBytes = width * bpp;
    const int32_t channels = bpp == 4 ? 3 : bpp;
    ScratchBytes vertical(size_t(box.Bottom - box.Top + 1) * size_t(boxBytes));
    const std::vector<uint8_t> glows = GlowTable(gain);
    ColumnPass(*this, box, bpp, forms, k, vertical.data());
    // Rows are filtered kRowGroup at a time as the lanes of one pass: each group's rows
    // are turned into columns, filtered, and turned back. A group is read whole before
    // any of its rows is written, so every response comes from the image as it was.
    ForEachWorkBoxBand(*this, box, kBandBytes / kRowGroup, 1,
                       [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                         thread_local std::vector<double> p, q;
                         thread_local std::vector<uint8_t> turned, response, result;
                         for (int32_t g0 = first; g0 < end; g0 += kRowGroup) {
                           const int32_t g1 = std::min(end, g0 + kRowGroup), lanes = (g1 - g0) * bpp;
                           turned.resize(size_t(width) * size_t(lanes));
                           response.resize(turned.size());
                           p.resize(turned.size());
                           q.resize(size_t(kDericheWorkRows) * size_t(lanes));
                           for (int32_t r = g0; r < g1; ++r) {
                             const uint8_t* px = Pointer() + int64_t(rows[size_t(r)].Y) * Stride() + int64_t(box.Left) * bpp;
                             uint8_t* to = turned.data() + int64_t(r - g0) * bpp;
                             for (int32_t x = 0; x < width; ++x, px += bpp, to += lanes) std::memcpy(to, px, size_t(bpp));
                           }
                           DericheLines(forms, k, turned.data(), lanes, lanes, width, p.data(), q.data(),
                                        response.data());
                           auto row = [&](int32_t y, int32_t x0, int32_t, const uint8_t* m) {
                             uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
                             const uint8_t* v = vertical.data() + int64_t(y - box.Top) * boxBytes;
                             const uint8_t* h = response.data() + int64_t(y - rows[size_t(g0)].Y) * bpp;
                             result.assign(px, px + boxBytes);
                             // Plain pointers: byte stores would make every vector's data be read again.
                             uint8_t* __restrict to = result.data();
                             const uint8_t* __restrict glow = glows.data();
                             for (int32_t x = 0; x < width; ++x, to += bpp, v += bpp, h += lanes)
                               for (int32_t c = 0; c < channels; ++c) to[c] = glow[v[c] << 8 | h[c]];
                             BlendRowByMask(px, result.data(), m, width, bpp, channels);
                           };
                           RunSelectedRows(mask, rows.data(), g0, g1, row);
                         }
                       });
  });
}
