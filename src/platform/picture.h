#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/dc.h"
#include "platform/dib_section.h"

// A picture object as the platform's picture loader and the clipboard hand it over:
// a bitmap, an icon or a metafile, with its size in hundredths of a millimetre. It
// lives in the global namespace like the save options, so the image class can name it
// without including this header.
class StdPicture {
 public:
  enum Kind : int32_t { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };
  // Draws the picture upright into (x, y, width, height) of a device context.
  using Drawer = std::function<void(platform::Dc& dc, int32_t x, int32_t y, int32_t width, int32_t height)>;

  // A bitmap of any section depth; its size is measured at the screen's resolution.
  static std::shared_ptr<StdPicture> FromBitmap(std::unique_ptr<platform::DibSection> bitmap);
  // An icon: 32-bit pixels with straight alpha.
  static std::shared_ptr<StdPicture> FromIcon(std::unique_ptr<platform::DibSection> argb);
  // A metafile, drawn by its record player.
  static std::shared_ptr<StdPicture> FromDrawing(Kind kind, int32_t himetricWidth, int32_t himetricHeight,
                                                 Drawer drawer);

  Kind Type() const { return kind_; }
  int32_t HimetricWidth() const { return himetricWidth_; }
  int32_t HimetricHeight() const { return himetricHeight_; }
  // The pixels of a bitmap or icon, null for a metafile.
  const platform::DibSection* Pixels() const { return pixels_.get(); }
  int BitsPerPixel() const { return pixels_ ? pixels_->BitCount() : 0; }
  // A 32-bit bitmap whose fourth bytes are the picture's own alpha (a PNG with an alpha
  // channel), not the unused byte of a plain bitmap.
  bool CarriesAlpha() const { return carriesAlpha_; }
  void SetCarriesAlpha(bool carries) { carriesAlpha_ = carries && BitsPerPixel() == 32; }

  // Draws into (x, y, width, height) of dc, upright, as the platform's drawing does:
  // an icon blends by its alpha and leaves the alpha byte of a 32-bit target 0 where
  // it drew; a bitmap is copied. False for a target without pixels.
  bool Render(platform::Dc& dc, int32_t x, int32_t y, int32_t width, int32_t height) const;

  // The bitmap's pixels converted to `bits` (1, 4, 8 at the bitmap's own depth, 24 or
  // 32) into rows `stride` apart, top row first, at most width x height of them;
  // colorTable (256 entries) receives the bitmap's colour table. False when the
  // picture holds no pixels or the depth cannot be converted.
  bool GetBits(int32_t width, int32_t height, int bits, uint8_t* rows, int64_t stride,
               platform::RgbQuad* colorTable) const;

 private:
  Kind kind_ = None;
  int32_t himetricWidth_ = 0, himetricHeight_ = 0;
  bool carriesAlpha_ = false;
  std::unique_ptr<platform::DibSection> pixels_;
  Drawer drawer_;
};

namespace platform {
// Pixels to hundredths of a millimetre at the screen's logical resolution.
int32_t PixelsToHimetric(int32_t pixels, bool horizontal);
}  // namespace platform
