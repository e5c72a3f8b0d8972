/*
 * Makes each output channel a weighted sum of the pixel's old red, green and blue plus a constant.
 * ChannelMixer turns the percentages into three rows and hands the pixel walk two forms of the
 * same mix, one for single pixels and a wide one chosen by SIMD level.
 */
#include "adjust/channel_mixer_lanes.h"
#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

using channelmixer::MixRow;

namespace {

MixRow MakeRow(int32_t r, int32_t g, int32_t b, int32_t constant) {
  // The factor 255 makes the constant weigh like a channel at full value.
  return {PercentSteps(r), PercentSteps(g), PercentSteps(b), 255 * PercentSteps(constant)};
}

}  // namespace

bool CImage::ChannelMixer(int32_t redCofOne, int32_t greenCofOne, int32_t blueCofOne, int32_t redConFactor,
                          int32_t redCofTwo, int32_t greenCofTwo, int32_t blueCofTwo, int32_t greenConFactor,
                          int32_t redCofThree, int32_t greenCofThree, int32_t blueCofThree, int32_t blueConFactor) {
  return RunOperation(*this, "通道混合器", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (!IsToneColour(format)) return true;
    const MixRow toRed = MakeRow(redCofOne, greenCofOne, blueCofOne, redConFactor);
    const MixRow toGreen = MakeRow(redCofTwo, greenCofTwo, blueCofTwo, greenConFactor);
    const MixRow toBlue = MakeRow(redCofThree, greenCofThree, blueCofThree, blueConFactor);
    const channelmixer::MixForms lanes = channelmixer::MixFormsAt(Simd::Active());
    MapPixelColours(
        *this,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          // The references are overwritten in turn, so the later rows need these copies.
          const int32_t oldR = r, oldG = g, oldB = b;
          r = toRed.Of(oldR, oldG, oldB);
          g = toGreen.Of(oldR, oldG, oldB);
          b = toBlue.Of(oldR, oldG, oldB);
        },
        [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
          // Gives the number of leading pixels done, in whole steps: 21 pixels at 8 a step give
          // 16.
          return lanes.Front ? lanes.Front(toRed, toGreen, toBlue, in, out, n, bpp) : 0;
        });
    return true;
  });
}
