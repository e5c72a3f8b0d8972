// The back buffer of the document view: background, checkerboard, zoomed image and
// ants composed off screen, then copied to the screen picture in one block.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "settings/app_settings.h"
#include "image/utility_pixel.h"
#include "platform/gp_draw_image.h"
#include "platform/pixel_access.h"
#include "view/canvas.h"
#include "view/nearest_copy.h"
#include "view/surface_widget.h"

namespace {

// All three channels are 192, which is why UpdateBufferImageFromImage can produce the same gray
// with a plain byte fill.
constexpr COLORREF kBackground = platform::Rgb(192, 192, 192);

platform::RgbQuad QuadOf(COLORREF c) {
  platform::RgbQuad q;
  q.Blue = platform::BlueOf(c);
  q.Green = platform::GreenOf(c);
  q.Red = platform::RedOf(c);
  return q;
}

// One-bit images are not in the list, so ComposeBuffer puts plain gray under them.
bool NeedsCheckerboard(int32_t pixelFormat) {
  return pixelFormat == PixelFormat32bppARGB || pixelFormat == PixelFormat8bppIndexed ||
         pixelFormat == PixelFormat4bppIndexed;
}

}  // namespace

// Only the size is compared, so a change of cell size or colours needs force to show. Returns true
// after a rebuild, even when the bitmap could not be created; checker_ is then null and the users
// of the board test for that.
bool Canvas::CreateCheckerboard(int32_t width, int32_t height, int32_t cellSize, COLORREF firstColor,
                                COLORREF secondColor, bool force) {
  if (!force && width == checkerWidth_ && height == checkerHeight_) return false;
  // The old bitmap leaves the DC before the next line replaces it, or the DC would still refer to
  // a destroyed section.
  checkerDC_.Select(nullptr);
  checker_ = platform::DibSection::Create(width, height, 1);
  checkerWidth_ = width;
  checkerHeight_ = height;
  // A negative size becomes 0, meaning no cells; each later division by the cell size is guarded
  // by a test for that.
  checkerCell_ = std::max(cellSize, 0);
  checkerRows_[0].clear();
  checkerRows_[1].clear();
  if (!checker_) return true;
  checkerDC_.Select(checker_.get());
  const platform::RgbQuad table[2] = {QuadOf(firstColor), QuadOf(secondColor)};
  checker_->SetColorTable(0, 2, table);

  // Every row of a band is the same, and the bands alternate between two rows: index 0
  // (the first colour) in the top-left cell, and its opposite.
  const int32_t stride = checker_->Stride();
  std::vector<uint8_t> band[2] = {std::vector<uint8_t>(size_t(stride)), std::vector<uint8_t>(size_t(stride))};
  if (checkerCell_ > 0) {
    for (int32_t x = 0; x < width; ++x) {
      // With cells of 8, columns 0 to 7 give index 0, 8 to 15 give 1, and 16 starts again at 0.
      // The second band gets the flipped bit.
      const uint32_t index = uint32_t((x / checkerCell_) & 1);
      platform::WriteIndex(band[0].data(), x, 1, index);
      platform::WriteIndex(band[1].data(), x, 1, index ^ 1u);
    }
  } else {
    // No cells: white, as near as the two-colour table can hold it.
    const uint32_t white = uint32_t(platform::NearestColorIndex(table, 2, 255, 255, 255));
    for (int32_t x = 0; x < width; ++x) {
      platform::WriteIndex(band[0].data(), x, 1, white);
      platform::WriteIndex(band[1].data(), x, 1, white);
    }
  }
  for (int32_t y = 0; y < height; ++y) {
    const int32_t parity = checkerCell_ > 0 ? (y / checkerCell_) & 1 : 0;
    std::memcpy(checker_->Bits() + int64_t(y) * stride, band[parity].data(), size_t(stride));
  }

  // The two rows in the back buffer's format, so that each redraw copies bytes.
  for (int parity = 0; parity < 2; ++parity) {
    std::vector<uint8_t>& row = checkerRows_[parity];
    row.resize(size_t(width) * 3);
    for (int32_t x = 0; x < width; ++x) {
      platform::RgbQuad q = table[platform::ReadIndex(band[parity].data(), x, 1)];
      // Without cells the 24-bit rows get true white, even where neither table colour is white and
      // the one-bit bitmap holds only the nearest.
      if (checkerCell_ == 0) q = QuadOf(platform::Rgb(255, 255, 255));
      row[size_t(x) * 3] = q.Blue;
      row[size_t(x) * 3 + 1] = q.Green;
      row[size_t(x) * 3 + 2] = q.Red;
    }
  }
  return true;
}

bool Canvas::CreateBackBuffer(int32_t width, int32_t height) {
  // An unchanged size is tried again if the last creation left no buffer, except for an empty
  // size, where there is nothing to create.
  if (width == backBufferWidth_ && height == backBufferHeight_ && (backBuffer_ || width <= 0 || height <= 0))
    return false;
  backBufferDC_.Select(nullptr);
  // Not cleared: the next redraw writes every pixel.
  backBuffer_ = platform::DibSection::CreateUninitialized(width, height, 24);
  if (backBuffer_) backBufferDC_.Select(backBuffer_.get());
  // The stride follows from the width alone, so it is set even when no buffer could be made; a
  // negative width counts as 0.
  backBufferStride_ = int32_t(platform::SectionStride(std::max(width, 0), 24));
  backBufferWidth_ = width;
  backBufferHeight_ = height;
  return true;
}

// The board has the size of the visible image area, the buffer that of the whole drawing surface.
// The result is false in every case and says nothing about success.
bool Canvas::AdjustMemoryBitmap(bool forceUpateCheckBoard) {
  CreateCheckerboard(geo_.VisibleWidth, geo_.VisibleHeight, AppSettings::CheckBoardSize,
                     AppSettings::CheckBoardFirstColor, AppSettings::CheckBoardSecondColor, forceUpateCheckBoard);
  CreateBackBuffer(geo_.ViewWidth, geo_.ViewHeight);
  return false;
}

void Canvas::CopyCheckerboardToBuffer() {
  if (!checker_ || !backBuffer_) return;
  const int32_t rows = std::min(geo_.VisibleHeight, checkerHeight_);
  int32_t x0 = geo_.PlacementX, skip = 0;
  int32_t cols = std::min(geo_.VisibleWidth, checkerWidth_);
  // An image placed left of the buffer loses its first columns. With PlacementX -5 and 100
  // columns, skip is 5 and 95 columns go to x 0; a buffer 80 wide then cuts them to 80.
  if (x0 < 0) {
    skip = -x0;
    cols -= skip;
    x0 = 0;
  }
  cols = std::min(cols, backBufferWidth_ - x0);
  if (cols <= 0) return;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t y = geo_.PlacementY + r;
    if (y < 0 || y >= backBufferHeight_) continue;
    // The band is counted from the top of the board, not of the buffer, so the pattern moves with
    // the image. DrawMappedToBuffer must use the same formula.
    const int32_t parity = checkerCell_ > 0 ? (r / checkerCell_) & 1 : 0;
    std::memcpy(backBuffer_->Bits() + int64_t(y) * backBuffer_->Stride() + int64_t(x0) * 3,
                checkerRows_[parity].data() + size_t(skip) * 3, size_t(cols) * 3);
  }
}

void Canvas::DrawImageToBuffer(const CImage& img, int32_t destX, int32_t destY, int32_t destWidth,
                               int32_t destHeight, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight) {
  if (destWidth == 0 || destHeight == 0 || !backBuffer_) return;
  const int32_t format = img.PixelFormat();
  switch (format) {
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
      // Palette images are rendered through the DC; the formats that break out of the switch are
      // copied straight into the buffer's bytes.
      img.Render(backBufferDC_, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight,
                 platform::InterpolationMode::NearestNeighbor, platform::PixelOffsetMode::Half, 255, 0, false);
      return;
    case PixelFormat8bppGray:
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB:
      break;
    default:
      return;
  }
  if (!img.Pointer()) return;
  const view::BufferRows dst{backBuffer_->Bits(), backBuffer_->Stride(), backBufferWidth_, backBufferHeight_};
  DrawMappedToBuffer(img, view::MapNearest(dst, img.Width(), img.Height(), destX, destY, destWidth, destHeight, srcX,
                                           srcY, srcWidth, srcHeight));
}

// Must accept the same formats that DrawImageToBuffer passes on to the map, or those images would
// silently not be drawn.
bool Canvas::DrawsByMap(int32_t pixelFormat) {
  return pixelFormat == PixelFormat8bppGray || pixelFormat == PixelFormat24bppRGB ||
         pixelFormat == PixelFormat32bppARGB;
}

void Canvas::DrawMappedToBuffer(const CImage& img, const view::NearestMap& map) {
  if (!backBuffer_ || !img.Pointer() || map.Empty()) return;
  const int32_t format = img.PixelFormat();
  if (!DrawsByMap(format)) return;
  const view::BufferRows dst{backBuffer_->Bits(), backBuffer_->Stride(), backBufferWidth_, backBufferHeight_};
  const view::SourceRows src{img.Pointer(), img.Stride(), img.Width(), img.Height(),
                             Utility::GetPixelFormatBits(format) / 8};
  // A 32-bit row repeats the row above only over the same background: the same band
  // of the checkerboard (compared by band, since both colours may share bytes).
  std::vector<int32_t> background;
  if (format == PixelFormat32bppARGB) {
    background.resize(size_t(backBufferHeight_));
    const int32_t rows = checker_ ? std::min(geo_.VisibleHeight, checkerHeight_) : 0;
    for (int32_t j = 0; j < backBufferHeight_; ++j) {
      const int32_t r = j - geo_.PlacementY;
      // With PlacementY 10, cells of 8 and 20 rows, buffer rows 10 to 17 get 0, 18 to 25 get 1, 26
      // to 29 get 0, and the rows outside get -1. Without a board every row is -1.
      background[size_t(j)] = (r < 0 || r >= rows) ? -1 : (checkerCell_ > 0 ? (r / checkerCell_) & 1 : 0);
    }
  }
  view::CopyByMap(dst, src, map, background.empty() ? nullptr : background.data());
}

void Canvas::PaintAntsToBuffer() {
  if (!MarchingAnt || !backBuffer_) return;
  // Adding 0.5 and taking the floor rounds halves upward: a scroll of 2.5 becomes 3, so a
  // placement of 10 gives an origin of 7.
  MarchingAnt->PaintToDC(backBufferDC_, geo_.PlacementX - int32_t(std::floor(geo_.ScrollX + 0.5)),
                         geo_.PlacementY - int32_t(std::floor(geo_.ScrollY + 0.5)), false);
}

// Expects a rectangle already clamped to the buffer; an empty one means the whole view is filled.
// The top and bottom strips take the full width and the side strips only the rows between. For a
// 100 by 80 view with 10, 20, 60, 50 covered, the left strip is 0, 20, 10, 50.
void Canvas::FillBackgroundAround(const platform::Rect& covered) {
  const platform::Rect all{0, 0, geo_.ViewWidth, geo_.ViewHeight};
  if (covered.Left >= covered.Right || covered.Top >= covered.Bottom) {
    backBufferDC_.FillRect(all, kBackground);
    return;
  }
  backBufferDC_.FillRect({0, 0, all.Right, covered.Top}, kBackground);
  backBufferDC_.FillRect({0, covered.Bottom, all.Right, all.Bottom}, kBackground);
  backBufferDC_.FillRect({0, covered.Top, covered.Left, covered.Bottom}, kBackground);
  backBufferDC_.FillRect({covered.Right, covered.Top, all.Right, covered.Bottom}, kBackground);
}

bool Canvas::UpdateBufferImage() {
  // A true result from the preview ends the redraw here; otherwise the document itself is
  // composed. Callers get false either way.
  if (sampledPreview_ && sampledPreview_->ComposeBuffer(*this)) return false;
  ComposeBuffer(nullptr, nullptr);
  return false;
}

// Uses the same spans and mapping as the document's own redraw, so a sample built from this map
// stands for exactly the pixels that redraw would copy.
view::NearestMap Canvas::VisibleImageMap() const {
  if (!Cimg || !Cimg->Pointer() || !backBuffer_ || !DrawsByMap(Cimg->PixelFormat())) return {};
  const view::RedrawSpan x = view::RedrawSpanX(geo_), y = view::RedrawSpanY(geo_);
  const view::BufferRows dst{backBuffer_->Bits(), backBuffer_->Stride(), backBufferWidth_, backBufferHeight_};
  return view::MapNearest(dst, Cimg->Width(), Cimg->Height(), x.Dest, y.Dest, x.DestExtent, y.DestExtent, x.Src,
                          y.Src, x.SrcExtent, y.SrcExtent);
}

void Canvas::UpdateBufferImageFromSample(const CImage& sample, const view::NearestMap& map) {
  ComposeBuffer(&sample, &map);
}

// The order matters: background, checkerboard, image, then the ants on top. Without a document
// only the gray is drawn. A sample replaces just the pixels; format and placement still come from
// Cimg.
void Canvas::ComposeBuffer(const CImage* sample, const view::NearestMap* map) {
  bufferShowsStandIn_ = false;
  if (!Cimg) {
    backBufferDC_.FillRect({0, 0, geo_.ViewWidth, geo_.ViewHeight}, kBackground);
    return;
  }
  const int32_t format = Cimg->PixelFormat();
  const view::RedrawSpan x = view::RedrawSpanX(geo_), y = view::RedrawSpanY(geo_);
  // The gray goes only where nothing else will be drawn over every pixel: under the
  // checkerboard's area, or under the own copy's destination, it would be overwritten
  // at once (the result is the same, the buffer is written once).
  platform::Rect covered;
  if (NeedsCheckerboard(format)) {
    if (checker_) {
      covered = {geo_.PlacementX, geo_.PlacementY, geo_.PlacementX + std::min(geo_.VisibleWidth, checkerWidth_),
                 geo_.PlacementY + std::min(geo_.VisibleHeight, checkerHeight_)};
    }
  } else if ((format == PixelFormat24bppRGB || format == PixelFormat8bppGray) && Cimg->Pointer() &&
             x.DestExtent > 0 && y.DestExtent > 0 && x.SrcExtent > 0 && y.SrcExtent > 0) {
    // The sum is made in 64 bits because a large zoom can pass the 32-bit range: 2000000000 plus
    // 500000000 is held at INT32_MAX, and the clamp below cuts it to the buffer.
    covered = {x.Dest, y.Dest, int32_t(std::min<int64_t>(int64_t(x.Dest) + x.DestExtent, INT32_MAX)),
               int32_t(std::min<int64_t>(int64_t(y.Dest) + y.DestExtent, INT32_MAX))};
  }
  covered.Left = std::clamp(covered.Left, 0, std::max(backBufferWidth_, 0));
  // The lower bound is the clamped left edge, so a rectangle wholly outside collapses to an empty
  // one: in a buffer 100 wide, 120 to 150 becomes 100 to 100 and the whole view is filled gray.
  covered.Right = std::clamp(covered.Right, covered.Left, std::max(backBufferWidth_, 0));
  covered.Top = std::clamp(covered.Top, 0, std::max(backBufferHeight_, 0));
  covered.Bottom = std::clamp(covered.Bottom, covered.Top, std::max(backBufferHeight_, 0));
  FillBackgroundAround(covered);
  if (NeedsCheckerboard(format)) CopyCheckerboardToBuffer();
  if (sample && map) DrawMappedToBuffer(*sample, *map);
  else DrawImageToBuffer(*Cimg, x.Dest, y.Dest, x.DestExtent, y.DestExtent, x.Src, y.Src, x.SrcExtent, y.SrcExtent);
  PaintAntsToBuffer();
}

void Canvas::UpdateBufferImageFromImage(const CImage* img, const platform::GpBitmap* image) {
  if (!backBuffer_) return;
  bufferShowsStandIn_ = true;
  std::memset(backBuffer_->Bits(), 192, size_t(backBuffer_->ByteSize()));
  CopyCheckerboardToBuffer();
  const view::RedrawSpan x = view::RedrawSpanX(geo_), y = view::RedrawSpanY(geo_);
  if (image) {
    platform::DrawImageSettings settings;
    settings.Interpolation = platform::InterpolationMode::Default;
    settings.PixelOffset = platform::PixelOffsetMode::Default;
    platform::GpDrawImage(backBufferDC_, *image, x.Dest, y.Dest, x.DestExtent, y.DestExtent, x.Src, y.Src,
                          x.SrcExtent, y.SrcExtent, settings);
  } else if (img) {
    DrawImageToBuffer(*img, x.Dest, y.Dest, x.DestExtent, y.DestExtent, x.Src, y.Src, x.SrcExtent, y.SrcExtent);
  }
  PaintAntsToBuffer();
}

void Canvas::CopyBackBufferToScreen() {
  platform::Dc& screen = picCanvas_->Surface();
  if (!backBuffer_ || !screen.Section()) return;
  const platform::Rect all{0, 0, geo_.ViewWidth, geo_.ViewHeight};
  if (!screenClip_) {
    platform::Dc::BitBlt(screen, 0, 0, all.Right, all.Bottom, backBufferDC_, 0, 0);
    return;
  }
  platform::Region visible(all);
  // Only the part of the clip inside the view is copied, rectangle by rectangle, with equal source
  // and target positions. A clip of 50, 50, 200, 200 on a 100 by 80 view copies 50, 50, 100, 80.
  visible.Combine(visible, *screenClip_, platform::RegionCombine::And);
  for (const platform::Rect& r : visible.Rects())
    platform::Dc::BitBlt(screen, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, backBufferDC_, r.Left, r.Top);
}

// Shows what the buffer already holds; a changed document must be composed first. The Qt update
// only queues a repaint, so the screen picture is refreshed before it.
void Canvas::UpdateGraphics() {
  CopyBackBufferToScreen();
  picCanvas_->update();
}
