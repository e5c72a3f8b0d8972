#include "adjust/tone_walk.h"
#include "image/ops/operation_frame.h"

namespace {
constexpr const char* kCurveCaption = "曲线";
}  // namespace

bool CImage::Curve(const ToneTable& tableR, const ToneTable& tableG, const ToneTable& tableB) {
  return RunOperation(*this, kCurveCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format)) {
      MapPaletteByTables(*this, tableR, tableG, tableB);
    } else if (ToneBytesPerPixel(format) > 0) {
      // A grey byte is its green as much as any channel; callers pass equal tables
      // for grey images but for the curves dialog's colour presets.
      const bool whole = MaskReader::Of(*this).UseDefault;
      MapPixelsByTables(*this, whole, tableR, tableG, tableB, tableG);
    }
    return true;
  });
}
