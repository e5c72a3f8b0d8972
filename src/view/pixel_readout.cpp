/*
 * Turns one pixel sample into up to four label texts for a colour model. ReadoutLabels picks
 * captions and values per model, formats them in one loop, with the value inside the image and
 * without it outside, and then adjusts the grey and RGB cases. A label without a caption stays
 * nullopt, which makes Canvas::WritePixelReadOuts leave it alone.
 */
#include "view/pixel_readout.h"

#include <cstring>

#include "image/pixel_format.h"
#include "image/utility_color.h"

namespace view {

std::string ReadoutPrefix(const char* caption) {
  std::string s(caption);
  // "R:" gets five blanks and "Idx:" three; a caption of seven characters or more is kept whole.
  if (s.size() < 7) s.append(7 - s.size(), ' ');
  return s;
}

std::string ReadoutText(const char* caption, int32_t value) { return ReadoutPrefix(caption) + std::to_string(value); }

std::array<std::optional<std::string>, 4> ReadoutLabels(int32_t model, const PixelSample& s) {
  std::array<std::optional<std::string>, 4> out;
  // Captions of the labels each model writes, and their values when inside.
  const char* captions[4] = {nullptr, nullptr, nullptr, nullptr};
  int32_t values[4] = {0, 0, 0, 0};
  switch (model) {
    case 0:
      captions[0] = "K:";
      values[0] = s.GrayK;
      break;
    case 1:
    case 2:
      captions[0] = "R:";
      captions[1] = "G:";
      captions[2] = "B:";
      values[0] = s.R;
      values[1] = s.G;
      values[2] = s.B;
      // This caption only matters outside the image; inside, the text built from it is replaced
      // further down.
      if (model == 1) captions[3] = "A:";
      break;
    case 3:
      captions[0] = "H:";
      captions[1] = "S:";
      captions[2] = "B:";
      Utility::RgbToHsb(s.R, s.G, s.B, values[0], values[1], values[2]);
      break;
    case 4:
      captions[0] = "C:";
      captions[1] = "M:";
      captions[2] = "Y:";
      captions[3] = "K:";
      Utility::RgbToCmy(s.R, s.G, s.B, values[0], values[1], values[2], values[3]);
      break;
    case 5:
      captions[0] = "L:";
      captions[1] = "A:";
      captions[2] = "B:";
      Utility::RgbToLab(uint8_t(s.R), uint8_t(s.G), uint8_t(s.B), values[0], values[1], values[2]);
      break;
    default:
      return out;
  }
  for (int i = 0; i < 4; ++i) {
    if (!captions[i]) continue;
    out[size_t(i)] = s.Ok ? ReadoutText(captions[i], values[i]) : ReadoutPrefix(captions[i]);
  }
  if (!s.Ok) return out;
  if (model == 0) *out[0] += "%";
  // The empty string is not the same as nullopt: it is written to the label and so clears an
  // earlier value.
  if (model == 1) {
    // The fourth value of RGB: the palette index of indexed images, the alpha of
    // 32-bit ones, nothing for the rest.
    if (s.PixelFormat == PixelFormat8bppIndexed || s.PixelFormat == PixelFormat4bppIndexed)
      out[3] = ReadoutText("Idx:", s.A);
    else if (s.PixelFormat == PixelFormat32bppARGB)
      out[3] = ReadoutText("A:", s.A);
    else
      out[3] = std::string();
  }
  return out;
}

}  // namespace view
