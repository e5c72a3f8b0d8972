/*
 * Paints one segment of an eraser stroke straight into the picture's memory. EraseTarget::For
 * turns the background colour into the picture's format once per drag; EraseSegment then visits
 * the pixels near the segment and gives those under the brush to ErasePixel with their mask byte.
 * Old values are read from the untouched original and results written to the picture, so
 * overlapping segments give the same pixel again instead of erasing it further.
 */
#include "view/tools/eraser_strokes.h"

#include <algorithm>
#include <cmath>

#include "color/gray_level.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/selection/cselection.h"
#include "image/utility_color.h"
#include "platform/pixel_access.h"

namespace view::tools {

namespace {

// With old 200, target 100 and m 128 the step is -12800 / 255 = -50, giving 150; m 0 keeps old and
// m 255 gives the target exactly.
int32_t Toward(int32_t old, int32_t target, int32_t m) { return old + m * (target - old) / 255; }

// The mask byte over image pixel (x, y); 255 where nothing is selected.
uint8_t MaskAt(const CSelection* sel, int32_t x, int32_t y) {
  if (!sel || sel->UseDefaultSetting() || !sel->Pointer()) return 255;
  const int32_t mx = x - sel->Left(), my = y - sel->Top();
  // Outside the mask's rectangle nothing is selected, so 0 keeps the pixel. With Left 10, image x
  // 12 reads mask column 2.
  if (mx < 0 || my < 0 || mx >= sel->Width() || my >= sel->Height()) return 0;
  return sel->Pointer()[int64_t(my) * sel->Stride() + mx];
}

// Squared distance from p to the segment a-b.
double DistanceSquared(double px, double py, ImagePoint a, ImagePoint b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, len = dx * dx + dy * dy;
  // t is the nearest point's place along the segment; the clamp below gives the stroke round ends.
  // A segment of no length, as at the press, would divide by zero, so it uses point a.
  double t = len > 0 ? ((px - a.X) * dx + (py - a.Y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.X + t * dx - px, ey = a.Y + t * dy - py;
  return ex * ex + ey * ey;
}

void ErasePixel(uint8_t* dst, const uint8_t* src, int32_t x, uint8_t m, const EraseTarget& t) {
  using K = EraseTarget::Kind;
  switch (t.Form) {
    case K::Rgb:
      for (int c = 0; c < 3; ++c) dst[x * 3 + c] = uint8_t(Toward(src[x * 3 + c], t.Bgr[size_t(c)], m));
      break;
    case K::Argb:
      // Colour is copied from the original and only alpha fades: 200 at m 128 becomes 100.
      for (int c = 0; c < 3; ++c) dst[x * 4 + c] = src[x * 4 + c];
      dst[x * 4 + 3] = uint8_t(Toward(src[x * 4 + 3], 0, m));
      break;
    case K::Gray: dst[x] = uint8_t(Toward(src[x], t.Gray, m)); break;
    case K::Indexed: {
      const uint32_t old = platform::ReadIndex(src, x, t.Bits);
      uint32_t index = old;
      // Full weight takes the entry found in advance, which saves a palette search for each pixel.
      if (m == 255) {
        index = t.FullIndex;
      } else if (m > 0 && old < uint32_t(t.TableCount)) {
        const platform::RgbQuad& q = t.Table[old];
        index = uint32_t(platform::NearestColorIndex(t.Table.data(), t.TableCount,
                                                     Toward(q.Red, t.Bgr[2], m), Toward(q.Green, t.Bgr[1], m),
                                                     Toward(q.Blue, t.Bgr[0], m)));
      }
      platform::WriteIndex(dst, x, t.Bits, index);
      break;
    }
  }
}

}  // namespace

std::optional<EraseTarget> EraseTarget::For(const CImage& img, COLORREF backColor) {
  EraseTarget t;
  int32_t r = 0, g = 0, b = 0;
  Utility::SplitRgb(backColor, r, g, b);
  t.Bgr = {uint8_t(b), uint8_t(g), uint8_t(r)};
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB: t.Form = Kind::Rgb; break;
    case PixelFormat32bppARGB: t.Form = Kind::Argb; break;
    case PixelFormat8bppGray:
      t.Form = Kind::Gray;
      t.Gray = GrayLevelOf(r, g, b);
      break;
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed: {
      t.Form = Kind::Indexed;
      t.Bits = img.PixelFormat() == PixelFormat4bppIndexed ? 4 : 8;
      const ColorPalette& p = img.Palette();
      // Capped at 16 entries for 4 bits and 256 for 8, so a found index fits the pixel and the
      // loop stays inside Table.
      t.TableCount = int(std::min<uint32_t>(p.Count, uint32_t(1) << t.Bits));
      for (int i = 0; i < t.TableCount; ++i) {
        const uint32_t argb = p.Entries[i];
        t.Table[size_t(i)] = {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), 0};
      }
      t.FullIndex = uint32_t(platform::NearestColorIndex(t.Table.data(), t.TableCount, r, g, b));
      break;
    }
    default: return std::nullopt;
  }
  return t;
}

void EraseSegment(CImage& img, const CImage& original, const CSelection* selection, const EraseTarget& target,
                  ImagePoint a, ImagePoint b, double radius) {
  // One x and y address both pictures, so with a different stride or height nothing is painted.
  if (!img.Pointer() || !original.Pointer() || original.Stride() != img.Stride() ||
      original.Height() != img.Height())
    return;
  // The brush's bounding box, clipped to the picture; wholly outside it, a range is empty and the
  // loops do not run.
  const int32_t x0 = std::max(0, int32_t(std::floor(std::min(a.X, b.X) - radius)));
  const int32_t x1 = std::min(img.Width() - 1, int32_t(std::ceil(std::max(a.X, b.X) + radius)));
  const int32_t y0 = std::max(0, int32_t(std::floor(std::min(a.Y, b.Y) - radius)));
  const int32_t y1 = std::min(img.Height() - 1, int32_t(std::ceil(std::max(a.Y, b.Y) + radius)));
  const double reach = radius * radius;
  for (int32_t y = y0; y <= y1; ++y) {
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride();
    const uint8_t* src = original.Pointer() + int64_t(y) * original.Stride();
    // Distances are measured from pixel centres: radius 0.5 around a centre touches just that
    // pixel, its neighbours being 1 away.
    for (int32_t x = x0; x <= x1; ++x)
      if (DistanceSquared(x + 0.5, y + 0.5, a, b) <= reach) ErasePixel(dst, src, x, MaskAt(selection, x, y), target);
  }
}

}  // namespace view::tools
