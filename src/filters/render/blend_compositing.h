#pragma once
// The blend-mode compositing of a rendered colour over the old pixel, shared by the
// renders that combine what they draw with the picture (clouds, plasma, terrain): the
// blend-mode code picks a result per channel from the blend table or, for the modes that
// look at whole colours, per pixel; opacity and mask byte then weight it over the old value.
#include <cstdint>
#include <vector>

#include "base/pixel_math.h"
#include "image/utility_blend.h"

class BlendCompositing {
 public:
  // The step for blend-mode code `blend` at opacity `opacity` (255 full) on colour or grey
  // pixels. Builds the blend table once (dissolve draws it at random).
  BlendCompositing(int32_t blend, uint8_t opacity, bool grey);

  // Separator and unknown codes have no result: the render then leaves the pixels alone.
  bool ChangesNothing() const { return kind_ == Kind::None || opacity_ == 0; }
  // True when a full mask byte takes the rendered value itself (the normal mode at full
  // opacity): a render can then leave its pixels as they are, with no copy of the old ones.
  bool KeepsTheRender() const;

  // Writes new red, green, blue over a blue-green-red pixel with mask byte m. The table
  // modes, the common ones, are inline: the renders call this for every pixel.
  void Colour(int32_t r, int32_t g, int32_t b, uint8_t* px, int32_t m) const {
    if (kind_ != Kind::Table) {
      WholeColour(r, g, b, px, m);
      return;
    }
    const int32_t oldB = px[0], oldG = px[1], oldR = px[2];
    const int32_t* t = table_.data();
    px[0] = Weighted(oldB, t[Utility::BlendTableIndex(b, oldB)], m);
    px[1] = Weighted(oldG, t[Utility::BlendTableIndex(g, oldG)], m);
    px[2] = Weighted(oldR, t[Utility::BlendTableIndex(r, oldR)], m);
  }
  // Writes a new grey value over a grey pixel with mask byte m.
  void Grey(int32_t v, uint8_t* px, int32_t m) const {
    if (kind_ != Kind::Table) return;
    px[0] = Weighted(px[0], table_[size_t(Utility::BlendTableIndex(v, px[0]))], m);
  }

 private:
  enum class Kind { Table, DarkerColour, LighterColour, Hue, Saturation, Color, Luminosity, None };
  uint8_t Weighted(int32_t old, int32_t res, int32_t m) const {
    if (opacity_ == 255) return BlendByMask(old, res, m);
    return uint8_t(old + (res - old) * opacity_ * m / 65025);
  }
  // The modes that look at whole colours.
  void WholeColour(int32_t r, int32_t g, int32_t b, uint8_t* px, int32_t m) const;

  Kind kind_ = Kind::None;
  int32_t opacity_ = 255;
  std::vector<int32_t> table_;
};
