/*
 * Makes a picture object from metafile bytes: it finds the size in hundredths of a millimetre,
 * checks it against the limits for the file's length and wraps the playing in a callback. The
 * enhanced header is tried first, then the Windows one, whose size comes from the placeable header
 * or from the records. Playing onto a Dc waits for the callback, which replays the bytes into the
 * rectangle it is given.
 */
#include "platform/metafile/metafile_picture.h"

#include <cmath>
#include <cstdlib>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/picture_limits.h"
#include "platform/metafile/wmf_player.h"
#include "platform/picture.h"
#include "platform/screen.h"

namespace platform::metafile {

ScreenMetrics ScreenSize() {
  ScreenMetrics m;
  m.WidthPixels = Screen::WidthPixels();
  m.HeightPixels = Screen::HeightPixels();
  m.WidthMm = m.WidthPixels * 25.4 / Screen::LogicalDpiX();
  m.HeightMm = m.HeightPixels * 25.4 / Screen::LogicalDpiY();
  return m;
}

namespace {

// Whether a size in hundredths of a millimetre, drawn at the screen's resolution, is a
// picture the file may ask for.
bool HimetricFits(int64_t width, int64_t height, size_t fileBytes) {
  // An inch is 2540 units, so 2540 at 96 dpi is 96 pixels.
  return PictureFits(std::llround(double(width) * Screen::LogicalDpiX() / 2540.0),
                     std::llround(double(height) * Screen::LogicalDpiY() / 2540.0), fileBytes);
}

}  // namespace

std::shared_ptr<StdPicture> PictureFromMetafile(std::vector<uint8_t> bytes) {
  // Shared with the drawing callback, which keeps the bytes alive after this function returns.
  auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  EmfHeader emf;
  if (ReadEmfHeader(data->data(), data->size(), emf)) {
    int32_t w, h;
    if (!EmfHimetricSize(emf, w, h) || !HimetricFits(w, h, data->size())) return nullptr;
    return StdPicture::FromDrawing(StdPicture::EnhMetafile, w, h, [data](Dc& dc, int32_t x, int32_t y, int32_t dw, int32_t dh) {
      PlayEmf(data->data(), data->size(), dc, Rect{x, y, x + dw, y + dh});
    });
  }
  WmfHeader wmf;
  if (!ReadWmfHeader(data->data(), data->size(), wmf)) return nullptr;
  WmfStart start;
  int64_t hw, hh;
  if (wmf.Placeable) {
    if (wmf.UnitsPerInch == 0) return nullptr;
    // Swapped edges give the window a negative extent, while the size below is taken absolute.
    start.Window = QRectF(wmf.Left, wmf.Top, double(wmf.Right) - wmf.Left, double(wmf.Bottom) - wmf.Top);
    // A width of 720 at 1440 units per inch gives 1270.
    hw = std::llabs(int64_t(wmf.Right) - wmf.Left) * 2540 / wmf.UnitsPerInch;
    hh = std::llabs(int64_t(wmf.Bottom) - wmf.Top) * 2540 / wmf.UnitsPerInch;
  } else {
    int32_t pw, ph;
    WmfStart plain;
    if (!PlainWmfSize(data->data(), data->size(), pw, ph, plain)) return nullptr;
    // The picture's window is what the image of the plain file would show.
    start.Window = QRectF(-plain.Viewport.x(), -plain.Viewport.y(), pw, ph);
    hw = PixelsToHimetric(pw, true);
    hh = PixelsToHimetric(ph, false);
  }
  // Tested in 64 bits before the narrowing to int32_t; a tiny size can have been truncated to 0.
  if (hw <= 0 || hh <= 0 || hw > 0x7FFFFFFF || hh > 0x7FFFFFFF || start.Window.width() == 0 ||
      start.Window.height() == 0 || !HimetricFits(hw, hh, data->size()))
    return nullptr;
  start.MapMode = 8;  // anisotropic: the window is stretched over the destination
  return StdPicture::FromDrawing(StdPicture::Metafile, int32_t(hw), int32_t(hh),
                                 [data, start](Dc& dc, int32_t x, int32_t y, int32_t dw, int32_t dh) {
                                   // The captured start is const here, so each drawing sets its
                                   // viewport on a copy.
                                   WmfStart s = start;
                                   s.Viewport = QRectF(x, y, dw, dh);
                                   PlayWmf(data->data(), data->size(), &dc, s);
                                 });
}

}  // namespace platform::metafile
