/*
 * Keeps a picture either as pixels or as a drawing callback and puts it on a device context or
 * into a caller's buffer. The factories fill one of the two stores, and Render tries the callback
 * first, while GetBits works on pixels alone. ReadPixel brings the section depths to one blue,
 * green, red, alpha form, which scaling, blending and depth conversion share.
 */
#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen.h"

namespace platform {

int32_t PixelsToHimetric(int32_t pixels, bool horizontal) {
  const double dpi = horizontal ? Screen::LogicalDpiX() : Screen::LogicalDpiY();
  // An inch is 2540 hundredths of a millimetre, so at 96 dpi 96 pixels give 2540 and a single
  // pixel 26.
  return int32_t(std::lround(double(pixels) * 2540.0 / dpi));
}

}  // namespace platform

namespace {

// One pixel of a section as blue, green, red, alpha (alpha 255 below 32 bits).
void ReadPixel(const platform::DibSection& s, int32_t x, int32_t y, uint8_t out[4]) {
  const uint8_t* row = s.Bits() + int64_t(y) * s.Stride();
  const int bits = s.BitCount();
  if (bits <= 8) {
    uint32_t i;
    // Packed pixels start at the high bits: at 4 bits x = 3 is the low half of byte 1, at 1 bit x
    // = 10 is bit 5 of byte 1.
    if (bits == 8) i = row[x];
    else if (bits == 4) i = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
    else i = (row[x / 8] >> (7 - x % 8)) & 1;
    const platform::RgbQuad& q = s.ColorTable()[i];
    out[0] = q.Blue, out[1] = q.Green, out[2] = q.Red, out[3] = 255;
  } else if (bits == 16) {
    const uint32_t v = uint32_t(row[2 * x] | (row[2 * x + 1] << 8));
    const uint32_t b = v & 0x1F, g = (v >> 5) & 0x1F, r = (v >> 10) & 0x1F;
    // Repeating the top three bits below the five spreads the range fully: 31 becomes 255, not
    // 248, and 16 becomes 132.
    out[0] = uint8_t((b << 3) | (b >> 2));
    out[1] = uint8_t((g << 3) | (g >> 2));
    out[2] = uint8_t((r << 3) | (r >> 2));
    out[3] = 255;
  } else if (bits == 24) {
    std::memcpy(out, row + 3 * x, 3);
    out[3] = 255;
  } else {
    std::memcpy(out, row + 4 * x, 4);
  }
}

}  // namespace

std::shared_ptr<StdPicture> StdPicture::FromBitmap(std::unique_ptr<platform::DibSection> bitmap) {
  if (!bitmap) return nullptr;
  auto p = std::make_shared<StdPicture>();
  p->kind_ = Bitmap;
  p->himetricWidth_ = platform::PixelsToHimetric(bitmap->Width(), true);
  p->himetricHeight_ = platform::PixelsToHimetric(bitmap->Height(), false);
  p->pixels_ = std::move(bitmap);
  return p;
}

std::shared_ptr<StdPicture> StdPicture::FromIcon(std::unique_ptr<platform::DibSection> argb) {
  // Render blends an icon by its fourth byte, which only a 32-bit section has.
  if (!argb || argb->BitCount() != 32) return nullptr;
  std::shared_ptr<StdPicture> p = FromBitmap(std::move(argb));
  p->kind_ = Icon;
  return p;
}

std::shared_ptr<StdPicture> StdPicture::FromDrawing(Kind kind, int32_t himetricWidth, int32_t himetricHeight,
                                                    Drawer drawer) {
  if ((kind != Metafile && kind != EnhMetafile) || !drawer) return nullptr;
  auto p = std::make_shared<StdPicture>();
  p->kind_ = kind;
  p->himetricWidth_ = himetricWidth;
  p->himetricHeight_ = himetricHeight;
  p->drawer_ = std::move(drawer);
  return p;
}

bool StdPicture::Render(platform::Dc& dc, int32_t x, int32_t y, int32_t width, int32_t height) const {
  platform::DibSection* target = dc.Section();
  if (!target || width <= 0 || height <= 0) return false;
  if (drawer_) {
    drawer_(dc, x, y, width, height);
    return true;
  }
  if (!pixels_ || (target->BitCount() != 24 && target->BitCount() != 32)) return false;
  const int tb = target->BitCount() / 8;
  const int32_t sw = pixels_->Width(), sh = pixels_->Height();
  // Starting at -y skips rows above the target while dy still counts from the picture's top: y =
  // -3 begins at dy = 3.
  for (int32_t dy = std::max(0, -y); dy < height && y + dy < target->Height(); ++dy) {
    // Picks a source row without smoothing: 2 rows drawn 4 high give 0, 0, 1, 1. The 64-bit
    // product cannot overflow.
    const int32_t sy = int32_t(int64_t(dy) * sh / height);
    uint8_t* row = target->Bits() + int64_t(y + dy) * target->Stride();
    for (int32_t dx = std::max(0, -x); dx < width && x + dx < target->Width(); ++dx) {
      uint8_t s[4];
      ReadPixel(*pixels_, int32_t(int64_t(dx) * sw / width), sy, s);
      uint8_t* d = row + int64_t(x + dx) * tb;
      const uint32_t a = kind_ == Icon ? s[3] : 255;
      if (a == 0) continue;
      // Adding 127 rounds to nearest: 200 over 100 at alpha 128 gives 38427 / 255 = 150. Alpha 255
      // yields the source exactly.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + d[c] * (255 - a) + 127) / 255);
      if (tb == 4) d[3] = 0;  // the platform's drawing leaves no alpha where it draws
    }
  }
  return true;
}

bool StdPicture::GetBits(int32_t width, int32_t height, int bits, uint8_t* rows, int64_t stride,
                         platform::RgbQuad* colorTable) const {
  if (!pixels_ || !rows || width <= 0 || height <= 0) return false;
  const platform::DibSection& s = *pixels_;
  const int sb = s.BitCount();
  const int32_t w = std::min(width, s.Width()), h = std::min(height, s.Height());
  // Filled before the depth is checked, so the table may be written even when the call returns
  // false.
  if (colorTable && sb <= 8) std::memcpy(colorTable, s.ColorTable(), sizeof(platform::RgbQuad) * 256);
  if (bits == sb) {
    // Partial bytes round up, so 10 pixels at 1 bit copy 2 bytes; the stride caps this so a row
    // never spills into the next.
    const int64_t n = std::min<int64_t>(stride, (int64_t(w) * bits + 7) / 8);
    for (int32_t y = 0; y < h; ++y) std::memcpy(rows + int64_t(y) * stride, s.Bits() + int64_t(y) * s.Stride(), size_t(n));
    return true;
  }
  if (bits != 24 && bits != 32) return false;
  const int tb = bits / 8;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = rows + int64_t(y) * stride;
    for (int32_t x = 0; x < w; ++x, d += tb) {
      uint8_t px[4];
      ReadPixel(s, x, y, px);
      std::memcpy(d, px, size_t(tb));
    }
  }
  return true;
}
