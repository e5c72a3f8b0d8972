#include "adjust/tone_counts.h"
#include "adjust/tone_walk.h"

ToneTable EqualizeTable(const int64_t counts[256], int64_t total) {
  if (total <= 0) return IdentityTable();
  ToneTable t;
  int64_t running = 0;
  for (size_t i = 0; i < 256; ++i) {
    running += counts[i];
    t[i] = ToneByte(double(running) / double(total) * 255);
  }
  return t;
}

bool CImage::Equalize(bool sampleFormSelection, bool mapToSelection) {
  return RunOperation(*this, "色调均化", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    const bool grey = format == PixelFormat8bppGray;
    if (!grey && !IsToneColour(format) && !IsPaletteImage(format)) return true;
    // Indexed images are counted over the whole image and mapped through their palette
    // whatever the arguments.
    const ToneCounts counts = CountTones(*this, !sampleFormSelection);
    int64_t values[256];
    for (size_t i = 0; i < 256; ++i) values[i] = grey ? counts.Luma[i] : counts.Red[i] + counts.Green[i] + counts.Blue[i];
    const int64_t total = grey ? counts.Pixels : 3 * counts.Pixels;
    // A sample area that holds no pixel of the image gives no table.
    if (total == 0) return true;
    const ToneTable t = EqualizeTable(values, total);
    if (IsPaletteImage(format)) MapPaletteByTables(*this, t, t, t);
    else MapPixelsByTables(*this, !mapToSelection || MaskReader::Of(*this).UseDefault, t, t, t, t);
    return true;
  });
}
