#pragma once
// The blend-mode compositing of a rendered colour over the old pixel, shared by the
// renders that combine what they draw with the picture (clouds, plasma, terrain): the
// blend-mode code picks a result per channel from the blend table or, for the modes that
// look at whole colours, per pixel; opacity and mask byte then weight it over the old value.
#include <cstdint>
#include <vector>

class BlendCompositing {
 public:
  // The step for blend-mode code `blend` at opacity `opacity` (255 full) on colour or grey
  // pixels. Builds the blend table once (dissolve draws it at random).
  BlendCompositing(int32_t blend, uint8_t opacity, bool grey);

  // Separator and unknown codes have no result: the render then leaves the pixels alone.
  bool ChangesNothing() const { return kind_ == Kind::None || opacity_ == 0; }

  // Writes new red, green, blue over a blue-green-red pixel with mask byte m.
  void Colour(int32_t r, int32_t g, int32_t b, uint8_t* px, int32_t m) const;
  // Writes a new grey value over a grey pixel with mask byte m.
  void Grey(int32_t v, uint8_t* px, int32_t m) const;

 private:
  enum class Kind { Table, DarkerColour, LighterColour, Hue, Saturation, Color, Luminosity, None };
  uint8_t Weighted(int32_t old, int32_t res, int32_t m) const;

  Kind kind_ = Kind::None;
  int32_t opacity_ = 255;
  std::vector<int32_t> table_;
};
