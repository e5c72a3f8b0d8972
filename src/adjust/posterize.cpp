#include <algorithm>
#include <optional>

#include "adjust/tone_step.h"

ToneTable PosterizeTable(int32_t level) {
  // Equal input bands, one output level each, the darkest 0 and the lightest 255.
  const int32_t l = Clamp(level, 2, 256);
  ToneTable t;
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t band = std::min(i * l / 255, l - 1);
    t[size_t(i)] = ToneByte(band * 255.0 / (l - 1));
  }
  return t;
}

bool CImage::Posterize(int32_t level) {
  return RunTableStep(*this, "色调分离", [&]() -> std::optional<ToneTable> { return PosterizeTable(level); });
}
