#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/geometry/geometry_pixels.h"
#include "image/ops/operation_frame.h"
#include "image/utility_pixel.h"
#include "platform/blit_support.h"
#include "platform/gp_draw_image.h"
#include "platform/pixel_access.h"

namespace {

bool IsIndexed(int32_t format) {
  return format == PixelFormat1bppIndexed || format == PixelFormat4bppIndexed || format == PixelFormat8bppIndexed;
}

// Drawn colours onto the image's own palette: pixels at least half transparent take
// the palette's first transparent entry (when it has one), the others the nearest of
// the remaining entries.
void MapToPalette(const CImage& argb, CImage& out) {
  const ColorPalette& p = out.Palette();
  const int bits = out.Section()->BitCount();
  const int count = int(std::min<uint32_t>(p.Count, 1u << bits));
  int transparent = -1;
  std::vector<platform::RgbQuad> table;
  std::vector<uint8_t> indexOf;
  for (int i = 0; i < count; ++i) {
    const uint32_t e = p.Entries[i];
    if ((e >> 24) == 0) {
      if (transparent < 0) transparent = i;
      continue;
    }
    table.push_back({uint8_t(e), uint8_t(e >> 8), uint8_t(e >> 16), 0});
    indexOf.push_back(uint8_t(i));
  }
  if (table.empty()) {
    // Nothing but transparent entries: they are all there is to choose from.
    for (int i = 0; i < count; ++i) {
      const uint32_t e = p.Entries[i];
      table.push_back({uint8_t(e), uint8_t(e >> 8), uint8_t(e >> 16), 0});
      indexOf.push_back(uint8_t(i));
    }
  }
  if (table.empty()) return;
  platform::blit::NearestIndex nearest(table.data(), int(table.size()));
  for (int32_t y = 0; y < out.Height(); ++y) {
    const uint8_t* s = argb.Pointer() + int64_t(y) * argb.Stride();
    uint8_t* d = out.Pointer() + int64_t(y) * out.Stride();
    for (int32_t x = 0; x < out.Width(); ++x, s += 4) {
      const uint32_t index = transparent >= 0 && s[3] < 128 ? uint32_t(transparent) : indexOf[nearest.Find(s[2], s[1], s[0])];
      platform::WriteIndex(d, x, bits, index);
    }
  }
}

}  // namespace

bool CImage::Resample(int32_t newWidth, int32_t newHeight, int32_t method) {
  if (newWidth == width_ && newHeight == height_) return true;
  const int32_t bits = Utility::GetPixelFormatBits(pixelFormat_);
  // Refused before anything is announced: no pixels, an unknown format, or a size the
  // pixel memory cannot take.
  if (!section_ || bits == 0 || section_->BitCount() != bits || !GeometryPixels::SizeFits(newWidth, newHeight, bits))
    return false;

  OperationScope scope(*this, "缩放", ChangeKind::Size);
  // The old pixels are drawn from where they are into new memory, which then replaces
  // them: the same picture as drawing from a copy, without making the copy.
  const GeometryPixels::KeptFormat kept(*this);
  const int32_t oldWidth = width_, oldHeight = height_;
  constexpr int32_t kHighQualityOffset = platform::PixelOffsetMode::HighQuality;

  CImagePtr fresh = CImage::New();
  if (IsIndexed(pixelFormat_) && method != platform::InterpolationMode::NearestNeighbor) {
    // Filtered colours are made in true colour first and then given palette entries.
    CImagePtr drawn = CImage::New();
    if (!drawn->CreateNewImage(newWidth, newHeight, 32, 0)) return scope.RefuseOutOfMemory();
    Render(*drawn->Hdc(), 0, 0, newWidth, newHeight, 0, 0, oldWidth, oldHeight, method, kHighQualityOffset, 255, 0,
           true);
    if (!fresh->CreateNewImage(newWidth, newHeight, bits, 0)) return scope.RefuseOutOfMemory();
    kept.Restore(*fresh);
    MapToPalette(*drawn, *fresh);
  } else {
    // A 24-bit picture is drawn opaque over every pixel of the new memory, so only the
    // row padding needs clearing first.
    const bool covered = bits == 24;
    if (!fresh->MakePixels(newWidth, newHeight, bits, 0, !covered)) return scope.RefuseOutOfMemory();
    if (covered) {
      const size_t used = size_t(newWidth) * 3, pad = size_t(fresh->Stride()) - used;
      if (pad)
        for (int32_t y = 0; y < newHeight; ++y) std::memset(fresh->Pointer() + int64_t(y) * fresh->Stride() + used, 0, pad);
    }
    kept.Restore(*fresh);
    Render(*fresh->Hdc(), 0, 0, newWidth, newHeight, 0, 0, oldWidth, oldHeight, method, kHighQualityOffset, 255, 0,
           true);
  }
  AdoptPixelMemory(*fresh, true);  // with the kept palette and format label
  return true;
}
