#pragma once
#include <cstdint>
#include <vector>

// Blend modes of the fills, gradients and painting operations: a 65,536-entry table
// for the modes that work channel by channel, and the whole-colour blends.
namespace Utility {

// The entry for top value t and base value b sits at t * 256 + b.
constexpr int32_t kBlendTableSize = 65536;
inline int32_t BlendTableIndex(int32_t top, int32_t base) { return top * 256 + base; }

// Fills the table for a blend-mode code (the rows of the blend-mode list). Codes
// without a per-channel formula (separators, darker/lighter colour, hue, saturation,
// colour, luminosity and anything unknown) leave the table as supplied. The caller
// passes a zero-filled table; one of another size is first resized to 65,536 entries
// (new entries 0). Dissolve reseeds the process generator from the clock.
void BuildBlendTable(std::vector<int32_t>& table, int32_t blendMode);

// Hue of the top colour with the base's brightness and saturation.
void BlendHue(int32_t baseR, int32_t baseG, int32_t baseB, int32_t topR, int32_t topG, int32_t topB,
              int32_t& r, int32_t& g, int32_t& b);
// Hue and brightness of the base with the top colour's saturation.
void BlendSaturation(int32_t baseR, int32_t baseG, int32_t baseB, int32_t topR, int32_t topG, int32_t topB,
                     int32_t& r, int32_t& g, int32_t& b);
// Hue and saturation of the first colour with the brightness (largest component) of
// the second. The colour mode passes top then base; luminosity base then top.
void BlendColor(int32_t firstR, int32_t firstG, int32_t firstB, int32_t secondR, int32_t secondG,
                int32_t secondB, int32_t& r, int32_t& g, int32_t& b);

}  // namespace Utility
