#include <cstdint>
#include <cstring>
#include <new>

#include "image/cimage.h"
#include "image/modes/every_colour_table.h"
#include "image/modes/mode_gray_luminance.h"
#include "image/ops/row_bands.h"
#include "image/modes/mode_source.h"
#include "image/ops/operation_frame.h"
#include "platform/pixel_access.h"


namespace {

// Grey level of every palette entry; the entries' alpha plays no part.
void GreyOfPalette(const ColorPalette& palette, int count, const ModeGray::LuminanceMap& map, uint8_t* out) {
  for (int i = 0; i < count; ++i) {
    int32_t a, r, g, b;
    Utility::UnpackColor(palette.Entries[i], a, r, g, b);
    out[i] = uint8_t(map.ExactGrey(map.Sum(r, g, b)));
  }
}

// A grey row costs little: with the usual bands (16 rows of a 4000-pixel picture) taking
// the bands cost the workers more than the finer share at the end saved them.
constexpr int32_t kGreyBandScale = 4;

void FillGrey(const CImage& src, CImage& dst, int32_t standard, uint8_t* greyOfIndex, int& indexCount) {
  const int32_t w = src.Width(), h = src.Height();
  indexCount = 0;
  switch (src.PixelFormat()) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppARGB: {
      const ModeGray::LuminanceMap& map = ModeGray::LuminanceMap::ForPixels(standard);
      const bool wide = src.PixelFormat() == PixelFormat32bppARGB;
      const ModeGray::GreyForms forms = map.FormsAt(Simd::Active());
      const uint8_t* everyColour = nullptr;
      if (!map.HasLanes(forms) && ModeGray::EveryColourTablePays(src.Pointer(), w, h, src.Stride(), wide ? 4 : 3))
        everyColour = map.EveryColourOnRepeat(wide);
      // The grey memory was not cleared: each row's padding is cleared with its pixels.
      const size_t pad = size_t(dst.Stride() - w);
      ForEachRowPair(
          src, dst,
          [&](const uint8_t* s, uint8_t* d) {
            if (wide)
              map.GreyOverWhiteRow32(forms, s, w, d, everyColour);
            else
              map.GreyRow24(forms, s, w, d, everyColour);
            std::memset(d + w, 0, pad);
          },
          kGreyBandScale);
      break;
    }
    case PixelFormat8bppIndexed:
    case PixelFormat4bppIndexed: {
      const int bits = src.PixelFormat() == PixelFormat8bppIndexed ? 8 : 4;
      indexCount = bits == 8 ? 256 : 16;
      GreyOfPalette(src.Palette(), indexCount, ModeGray::LuminanceMap(standard, false), greyOfIndex);
      ForEachRowPair(src, dst, [&](const uint8_t* s, uint8_t* d) {
        for (int32_t x = 0; x < w; ++x) d[x] = greyOfIndex[platform::ReadIndex(s, x, bits)];
      });
      break;
    }
    case PixelFormat1bppIndexed:
      // Each of the two colours becomes the nearest level of the grey ramp.
      platform::Dc::BitBlt(*dst.Hdc(), 0, 0, w, h, *src.Hdc(), 0, 0);
      break;
    default: break;  // no document holds other formats; the grey image stays black
  }
}

}  // namespace

void CImage::ChangeToGrayMode(int32_t standard) {
  if (pixelFormat_ == PixelFormat8bppGray || !section_) return;
  // The conversion runs between the two events, so that the time shown is its own.
  RunInScope(*this, "灰度模式", ChangeKind::Mode, [&](OperationScope&) {
    CImage grey;
    const bool readable = ModePixels::PixelsMatchFormat(*this);
    // Every byte of a grey image from 24- or 32-bit pixels is written below, so its memory
    // needs no clearing first; from anything else it starts black.
    const bool covered = readable && (pixelFormat_ == PixelFormat24bppRGB || pixelFormat_ == PixelFormat32bppARGB);
    if (!grey.MakePixels(width_, height_, 8, 0, !covered)) throw std::bad_alloc();
    uint8_t greyOfIndex[256] = {};
    int indexCount = 0;
    if (readable) FillGrey(*this, grey, standard, greyOfIndex, indexCount);
    // The last transparent entry of the old palette marks its grey level transparent in
    // the record only; the pixels and their drawing stay opaque.
    int transparentGrey = -1;
    const uint32_t oldCount = palette_.Count < uint32_t(indexCount) ? palette_.Count : uint32_t(indexCount);
    for (uint32_t i = 0; i < oldCount; ++i)
      if ((palette_.Entries[i] >> 24) == 0) transparentGrey = greyOfIndex[i];
    AdoptPixelMemory(grey, true);
    if (transparentGrey >= 0) palette_.Entries[transparentGrey] &= 0x00FFFFFFu;
    return true;
  });
}
