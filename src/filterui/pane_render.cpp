/*
 * Draws an image into a preview pane by looking up, for each pane pixel, the one source pixel it
 * shows. The column and row lookups are computed once per call from the geometry's spans, so the
 * pixel loop does no scaling arithmetic. Each source pixel is widened to 32-bit ARGB whatever its
 * format, and only 32-bit sources are blended with the pane's content.
 */
#include "filterui/pane_render.h"

#include <cmath>
#include <vector>

#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/utility_pixel.h"

namespace filterui {

namespace {

// For every pane pixel along one axis, the source pixel it shows or -1.
std::vector<int32_t> SourceIndex(const PreviewGeometry::Span& span, int32_t view, int32_t size) {
  // Entries start at -1, meaning that the pane pixel is left untouched; a negative view gives an
  // empty list.
  std::vector<int32_t> out(size_t(view > 0 ? view : 0), -1);
  if (span.DstLen <= 0 || span.SrcLen <= 0) return out;
  const double step = double(span.SrcLen) / span.DstLen;
  for (int32_t d = 0; d < view; ++d) {
    const int32_t t = d - span.Dst;
    if (t < 0 || t >= span.DstLen) continue;
    // Adding 0.5 samples at the middle of the pane pixel. Four source pixels on two pane pixels
    // give a step of 2 and pick 1 and 3; two on four give 0, 0, 1, 1.
    const int32_t s = span.Src + int32_t(std::floor((t + 0.5) * step));
    if (s >= 0 && s < size) out[size_t(d)] = s;
  }
  return out;
}

uint32_t PixelArgb(const CImage& img, const uint8_t* row, int32_t x, int32_t bits) {
  switch (bits) {
    case 32:
      return uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4 + 2]) << 16 |
             uint32_t(row[x * 4 + 3]) << 24;
    case 24:
      return 0xFF000000u | uint32_t(row[x * 3]) | uint32_t(row[x * 3 + 1]) << 8 | uint32_t(row[x * 3 + 2]) << 16;
    case 8:
      return img.Palette().Entries[row[x]] | 0xFF000000u;
    case 4:
      // Two pixels share a byte, the even x in the high four bits. Palette entries are made opaque
      // here whatever their top byte holds.
      return img.Palette().Entries[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F] | 0xFF000000u;
    case 1:
      // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
      return img.Palette().Entries[(row[x / 8] >> (7 - (x & 7))) & 1] | 0xFF000000u;
    default:
      return 0xFF000000u;
  }
}

// Expects colours not yet multiplied by their alpha, and treats the pane as opaque. Adding 127
// rounds the division: 200 over 100 at alpha 128 is 38427 / 255, which gives 150.
uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

void RenderPreview(const CImage& img, const PreviewGeometry& g, QImage& pane) {
  if (pane.isNull() || !img.Pointer()) return;
  const std::vector<int32_t> xs = SourceIndex(g.SpanOf(true), pane.width(), img.Width());
  const std::vector<int32_t> ys = SourceIndex(g.SpanOf(false), pane.height(), img.Height());
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  for (int32_t py = 0; py < pane.height(); ++py) {
    const int32_t sy = ys[size_t(py)];
    if (sy < 0) continue;
    // The offset is computed in 64 bits, since row times stride can exceed 32 bits in a large
    // image.
    const uint8_t* row = img.Pointer() + int64_t(sy) * img.Stride();
    auto* out = reinterpret_cast<uint32_t*>(pane.scanLine(py));
    for (int32_t px = 0; px < pane.width(); ++px) {
      const int32_t sx = xs[size_t(px)];
      if (sx < 0) continue;
      const uint32_t c = PixelArgb(img, row, sx, bits);
      out[px] = bits == 32 ? Over(c, out[px]) : c;
    }
  }
}

}  // namespace filterui
