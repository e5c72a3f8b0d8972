// Plasma: the work box is filled by the midpoint subdivision from a table of random
// bytes drawn at the start of every call, then every pixel of the box is combined with
// its old colour by the blend mode and weighted by its mask byte. The subdivision writes
// in place in a fixed order; only the compositing runs in bands.
#include <algorithm>
#include <cstring>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/scratch_bytes.h"
#include "filters/render/blend_compositing.h"
#include "filters/render/plasma_subdivision.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t kTableSize = 10001;

// The box's pixels as they were, row after row, in scratch memory: a repeated run finds
// its pages mapped.
struct BoxCopy {
  ScratchBytes Bytes;
  int64_t RowBytes = 0;
  BoxCopy(const CImage& img, const platform::Rect& box, int32_t bpp)
      : RowBytes(int64_t(box.Right - box.Left + 1) * bpp) {
    Bytes.Resize(size_t(RowBytes * (box.Bottom - box.Top + 1)));
    for (int32_t y = box.Top; y <= box.Bottom; ++y)
      std::memcpy(Bytes.data() + int64_t(y - box.Top) * RowBytes,
                  img.Pointer() + int64_t(y) * img.Stride() + int64_t(box.Left) * bpp, size_t(RowBytes));
  }
};

}  // namespace

bool CImage::Plasma(double turbulence, int32_t transparency, int32_t blend) {
  RunFilter(*this, FilterCaption("Plasma", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    // The blend table first: dissolve draws its own before the plasma's numbers.
    const BlendCompositing step(blend, uint8_t(transparency & 255), bpp == 1);
    std::vector<int32_t> table(kTableSize);
    for (int32_t& v : table) v = RoundHalfEven(platform::Rnd::Next() * 255);
    const platform::Rect box = WorkBoxOf(*this);
    // Pixels of less than a byte have no place for a channel value: they stay as they are.
    if (bpp == 0 || box.Left > box.Right || step.ChangesNothing()) return false;
    const plasma::PlasmaPixels pixels{Pointer(), Stride(), bpp, bpp == 1 ? 1 : 3};
    plasma::PlasmaWalk walk{pixels, table, plasma::TurbulenceSize(turbulence)};
    // The common case: the whole picture in the normal mode at full opacity keeps the
    // plasma as it is drawn, so the old pixels are not needed.
    if (MaskReader::Of(*this).UseDefault && step.KeepsTheRender()) {
      plasma::RunPlasma(walk, box.Left, box.Top, box.Right, box.Bottom);
      return false;
    }
    const BoxCopy old(*this, box, bpp);
    plasma::RunPlasma(walk, box.Left, box.Top, box.Right, box.Bottom);

    const int32_t channels = pixels.Channels;
    ForEachWorkBoxBand(*this, box, old.RowBytes, 1, [&](int32_t first, int32_t end, const auto& rows,
                                                          const MaskReader& mask) {
      auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
        uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
        const uint8_t* o = old.Bytes.data() + int64_t(y - box.Top) * old.RowBytes + int64_t(x0 - box.Left) * bpp;
        for (int32_t x = x0; x <= x1; ++x, p += bpp, o += bpp) {
          const int32_t mb = m ? m[x - x0] : 255;
          uint8_t now[3] = {p[0], channels == 3 ? p[1] : uint8_t(0), channels == 3 ? p[2] : uint8_t(0)};
          std::memcpy(p, o, size_t(channels));
          if (mb == 0) continue;
          if (channels == 1)
            step.Grey(now[0], p, mb);
          else
            step.Colour(now[2], now[1], now[0], p, mb);
        }
      };
      RunSelectedRows(mask, rows.data(), first, end, row);
    });
    return false;
  });
  return false;
}
