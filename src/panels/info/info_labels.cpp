#include "panels/info/info_labels.h"

#include "view/pixel_readout.h"

namespace info {

std::array<std::optional<std::string>, 4> LabelSet(int32_t model) {
  // The read-out's own texts outside the image are the bare captions of its model.
  std::array<std::optional<std::string>, 4> set = view::ReadoutLabels(model, view::PixelSample{});
  for (auto& s : set) {
    if (!s) continue;
    while (!s->empty() && s->back() == ' ') s->pop_back();
  }
  return set;
}

const char* ModelMenuText(int32_t model) {
  static const char* const texts[kModelCount] = {"灰度", "RGB空间", "Web空间", "HSB空间", "CMYK空间", "LAB空间"};
  return model >= 0 && model < kModelCount ? texts[model] : "";
}

}  // namespace info
