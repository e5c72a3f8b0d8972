/*
 * Sorts a blend-mode code into a per-channel table lookup or a whole-colour rule, and carries out
 * the second. The constructor decides once: whole-colour codes only set kind_, while the others
 * fill table_ for the inline lookups in the header. WholeColour works out the result of a
 * non-table pixel and writes it through Weighted, so opacity and mask act alike on both paths.
 */
#include "filters/render/blend_compositing.h"

#include "base/pixel_math.h"
#include "image/utility_blend.h"

namespace {

// The codes the blend-mode list shows as separators between its groups.
bool IsSeparator(int32_t blend) { return blend == 2 || blend == 8 || blend == 14 || blend == 22 || blend == 27; }

// Brightness sum of the darker and lighter colour modes.
int32_t ColourWeight(int32_t r, int32_t g, int32_t b) { return r + 2 * g + b; }

}  // namespace

BlendCompositing::BlendCompositing(int32_t blend, uint8_t opacity, bool grey) : opacity_(opacity) {
  if (blend < 0 || blend > 31 || IsSeparator(blend)) return;  // kind_ stays None
  // A grey pixel has no hue or saturation: the whole-colour modes act as normal there.
  const bool wholeColour = blend == 7 || blend == 13 || blend >= 28;
  if (grey && wholeColour) blend = 0;
  // Grey goes straight to the default branch, so every accepted code ends with a filled table for
  // Grey() to look up.
  switch (grey ? 0 : blend) {
    case 7: kind_ = Kind::DarkerColour; return;
    case 13: kind_ = Kind::LighterColour; return;
    case 28: kind_ = Kind::Hue; return;
    case 29: kind_ = Kind::Saturation; return;
    case 30: kind_ = Kind::Color; return;
    case 31: kind_ = Kind::Luminosity; return;
    default: break;
  }
  kind_ = Kind::Table;
  table_.assign(size_t(Utility::kBlendTableSize), 0);
  Utility::BuildBlendTable(table_, blend);
}

// Tests the table's contents instead of the mode code: all 65536 pairs must give back the top
// value, and the first mismatch ends the scan.
bool BlendCompositing::KeepsTheRender() const {
  if (kind_ != Kind::Table || opacity_ != 255) return false;
  for (int32_t top = 0; top < 256; ++top)
    for (int32_t base = 0; base < 256; ++base)
      if (table_[size_t(Utility::BlendTableIndex(top, base))] != top) return false;
  return true;
}

void BlendCompositing::WholeColour(int32_t r, int32_t g, int32_t b, uint8_t* px, int32_t m) const {
  // Copied before px is written, because each result can depend on all three old channels.
  const int32_t oldB = px[0], oldG = px[1], oldR = px[2];
  int32_t rr = r, rg = g, rb = b;
  switch (kind_) {
    case Kind::DarkerColour:
      // On equal sums the new colour stays.
      if (ColourWeight(oldR, oldG, oldB) < ColourWeight(r, g, b)) rr = oldR, rg = oldG, rb = oldB;
      break;
    case Kind::LighterColour:
      if (ColourWeight(oldR, oldG, oldB) > ColourWeight(r, g, b)) rr = oldR, rg = oldG, rb = oldB;
      break;
    case Kind::Hue: Utility::BlendHue(oldR, oldG, oldB, r, g, b, rr, rg, rb); break;
    case Kind::Saturation: Utility::BlendSaturation(oldR, oldG, oldB, r, g, b, rr, rg, rb); break;
    case Kind::Color: Utility::BlendColor(r, g, b, oldR, oldG, oldB, rr, rg, rb); break;
    // The same function as Color with old and new colours swapped.
    case Kind::Luminosity: Utility::BlendColor(oldR, oldG, oldB, r, g, b, rr, rg, rb); break;
    case Kind::Table:  // inline in the header
    case Kind::None: return;
  }
  px[0] = Weighted(oldB, rb, m);
  px[1] = Weighted(oldG, rg, m);
  px[2] = Weighted(oldR, rr, m);
}
